#pragma once
// The body of a multipart upload, built part by part in the order the parts are sent.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>
#include <vector>

#include "foundation/NSError.h"
#include "foundation/Value.h"
#include "net/HTTPTransfer.h"

class MultipartFormData {
public:
    // A plain form field.
    void appendPartWithFormData(std::string data, std::string name);
    // A file given by its bytes, file name and MIME type.
    void appendPartWithFileData(std::string data, std::string name, std::string fileName, std::string mimeType);
    void appendPartWithFileData(const Bytes& data, std::string name, std::string fileName, std::string mimeType);
    // The file at a path (or a file:// URL), named after its last path component, its type
    // taken from the extension. Answers false and appends nothing when it cannot be read.
    bool appendPartWithFileURL(const std::string& pathOrFileURL, std::string name,
                               std::shared_ptr<NSError>* error = nullptr);

    void appendPart(HTTPBodyPart part) { parts_.push_back(std::move(part)); }

    const std::vector<HTTPBodyPart>& parts() const { return parts_; }

private:
    std::vector<HTTPBodyPart> parts_;
};

VELMORA_PLATFORM_EXPORT_END
