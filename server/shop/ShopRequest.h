#pragma once
// One request as the endpoints see it, independent of the HTTP library.

#include <string>
#include <utility>
#include <vector>

#include "RequestFields.h"

namespace testshop {

enum class Listener { Web, Order };

struct UploadedFile {
    std::string fieldName;
    std::string fileName;
    std::string contentType;
    std::string content;
};

struct ShopRequest {
    Listener listener = Listener::Web;
    std::string method;
    std::string functionPath;  // "/Controller/Action"
    std::string remoteAddress;
    std::string authorization;  // the Authorization header
    std::vector<std::pair<std::string, std::string>> query;  // what follows "?" on a POST
    RequestFields fields;       // query of a GET; body of a POST
    std::vector<UploadedFile> files;
    std::string bodyProblem;    // set when the body could not be read

    std::string queryValue(const std::string& name) const {
        for (auto& [key, value] : query)
            if (key == name) return value;
        return "";
    }
};

}  // namespace testshop
