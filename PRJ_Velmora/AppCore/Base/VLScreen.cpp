/*
 * The one shared instance, made on first use and kept until exit.
 */
#include "AppCore/Base/VLScreen.h"

VLScreen& VLScreen::share() {
    static VLScreen screen;
    return screen;
}
