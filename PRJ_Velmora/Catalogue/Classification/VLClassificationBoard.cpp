#include "Catalogue/Classification/VLClassificationBoard.h"

void VLClassificationBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("找好货");
}
