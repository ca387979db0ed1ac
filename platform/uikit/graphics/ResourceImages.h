#pragma once
// The named images of the app's resource folder: an index of the files under it (built
// once per folder, again when the sandbox names another) and a cache of the images
// decoded so far.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <map>
#include <memory>
#include <string>

class UIImage;

class ResourceImages {
public:
    static ResourceImages& shared();

    // A decoded image, or nullptr (logged) for a name with no file.
    std::shared_ptr<UIImage> imageNamed(const std::string& name);

private:
    struct Candidate {
        std::string path;
        int rank = 0;  // SVG beats @2x beats @3x beats @1x: the screen is scale 2
    };
    void buildIndex();
    void useFolder(const std::string& folder);

    std::string folder_;
    bool indexed_ = false;
    std::map<std::string, Candidate> files_;  // key: lower-case name without scale or extension
    std::map<std::string, std::shared_ptr<UIImage>> cache_;
};

VELMORA_PLATFORM_EXPORT_END
