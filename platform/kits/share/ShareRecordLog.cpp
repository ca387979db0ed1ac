/*
 * Writes one share record as a line of sorted-key JSON at the end of a log file, creating the
 * file's directory first when it is missing. The record's fields become a dictionary, and its
 * pictures become an array of texts.
 */
#include "kits/share/ShareRecordLog.h"

#include <filesystem>
#include <fstream>

#include "foundation/JSON.h"
#include "foundation/Log.h"
#include "foundation/Sandbox.h"

std::string shareRecordLogPath() { return Sandbox::libraryDirectory() + "/ShareLibrary/shares.log"; }

bool appendShareRecord(const std::string& path, const SocialShareRecord& record) {
    std::vector<Value> images;
    for (const auto& image : record.images) images.push_back(Value(image));
    Value line = Value::dictionary({
        {"time", Value(record.time)},
        {"platformType", Value(record.platformType)},
        {"state", Value(static_cast<int>(record.state))},
        {"title", Value(record.title)},
        {"text", Value(record.text)},
        {"url", Value(record.url)},
        {"images", Value::array(images)},
    });
    auto json = JSONSerialization::encode(line, JSONSerialization::SortedKeys);
    std::error_code error;
    // Errors are kept in error rather than thrown, so a directory that cannot be made shows up
    // only as the open below failing.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::app);
    if (!json || !out) {
        NSLog("ShareLibrary: cannot write the share record to %s", path.c_str());
        return false;
    }
    out << *json << '\n';
    // True only when the line and its newline were written without a stream error.
    return static_cast<bool>(out);
}
