#include <cstdio>

#include "QXControls/QXControls.h"
#include "QXServices/QXServices.h"

int main() {
    std::printf("Velmora: frameworks QXServices %.1f and QXControls %.1f loaded.\n", QXServicesVersionNumber,
                QXControlsVersionNumber);
    std::printf("The window host is not built yet; nothing to show.\n");
    return 0;
}
