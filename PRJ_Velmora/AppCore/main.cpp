#include <cstdio>

#include "QXControls/QXControls.h"
#include "QXServices/QXServices.h"

int main() {
    std::printf("Velmora: frameworks QXServices %.1f and QXControls %.1f loaded.\n", QXServicesVersionNumber,
                QXControlsVersionNumber);
    std::printf("The app delegate and its tab shell are not built yet; there is no screen to open.\n");
    return 0;
}
