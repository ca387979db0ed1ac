/*
 * Mirrors the engine's running-transfer count and calls the visibility observer only when "enabled
 * and at least one active" flips, whether the flip comes from setEnabled or from the engine's
 * activity observer.
 */
#include "net/NetworkActivityIndicator.h"

#include "net/HTTPEngine.h"

NetworkActivityIndicatorManager& NetworkActivityIndicatorManager::sharedManager() {
    static NetworkActivityIndicatorManager* manager = new NetworkActivityIndicatorManager();  // lives until the process ends
    return *manager;
}

NetworkActivityIndicatorManager::NetworkActivityIndicatorManager() {
    HTTPEngine::shared().setActivityObserver([this](std::size_t active) { activityChanged(active); });
    // Seeds the count so that a manager created while transfers run shows as visible as soon as it
    // is enabled.
    active_ = HTTPEngine::shared().activeCount();
}

void NetworkActivityIndicatorManager::setEnabled(bool enabled) {
    bool wasVisible = isNetworkActivityIndicatorVisible();
    enabled_ = enabled;
    if (observer_ && wasVisible != isNetworkActivityIndicatorVisible()) observer_(isNetworkActivityIndicatorVisible());
}

void NetworkActivityIndicatorManager::activityChanged(std::size_t active) {
    bool wasVisible = isNetworkActivityIndicatorVisible();
    active_ = active;
    if (observer_ && wasVisible != isNetworkActivityIndicatorVisible()) observer_(isNetworkActivityIndicatorVisible());
}
