#pragma once
// A test shop kept until its binary ends stops as that end begins (ProcessExit), so none of
// its threads still answers a late request of the app while exit tears libraries down.

#include "TestShopServer.h"
#include "foundation/ProcessExit.h"

inline testshop::TestShopServer* stoppedAtExit(testshop::TestShopServer* shop) {
    ProcessExit::addWorkers([shop](ProcessExit::Deadline) {
        shop->stop();
        return true;
    });
    return shop;
}
