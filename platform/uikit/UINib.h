#pragma once
// A reference to an interface file of a bundle by name. The app draws its views in code
// and ships no interface files; a nib here only names one, for code that asks a class
// for its nib.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "foundation/NSBundle.h"

class UINib : public NSObject {
public:
    // A nil bundle means the main bundle.
    static std::shared_ptr<UINib> nibWithNibName(std::string name, std::shared_ptr<NSBundle> bundle) {
        auto nib = std::make_shared<UINib>();
        nib->name_ = std::move(name);
        nib->bundle_ = bundle ? std::move(bundle) : NSBundle::mainBundle();
        return nib;
    }
    const std::string& name() const { return name_; }
    const std::shared_ptr<NSBundle>& bundle() const { return bundle_; }
    std::string className() const override { return "UINib"; }

private:
    std::string name_;
    std::shared_ptr<NSBundle> bundle_;
};

VELMORA_PLATFORM_EXPORT_END
