/*
 * Looks up string values in a per-user settings file. OpenKey loads the file and notes whether the
 * section exists; ReadString answers from that loaded copy.
 */
#include "core/RegistryReader.h"

#include "core/UserFolders.h"

std::string RegistryReader::GetRegistryFileName() {
    const std::string folder = UserFolders::ConfigHome();
    // No separator is added, so the folder has to end in '/'.
    return folder.empty() ? folder : folder + "KelpTools/Korvane.reg";
}

bool RegistryReader::OpenKey(const std::string& key) {
    // Cleared first, so that a failed load does not leave an earlier key open.
    open_ = false;
    key_ = !key.empty() && key.front() == '\\' ? key.substr(1) : key;
    const std::string fileName = GetRegistryFileName();
    std::string error;
    if (fileName.empty() || !store_.LoadFromFile(fileName, error)) return false;
    open_ = store_.SectionExists(key_);
    return open_;
}

std::string RegistryReader::ReadString(const std::string& name) const {
    const std::string* value = open_ ? store_.Find(key_, name) : nullptr;
    return value ? *value : std::string();
}
