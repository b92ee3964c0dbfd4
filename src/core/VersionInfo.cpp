/*
 * Serves the version texts from one block shared by the whole process. A getter copies its text
 * from there into the object's own texts_ and returns a reference to that copy. Replacing the
 * shared block therefore shows in existing objects only at their next getter call.
 */
#include "core/VersionInfo.h"

#include "core/IniFileLocation.h"

namespace {

VersionInfo::Block CompiledBlock() {
    return VersionInfo::Block{KORVANE_FILE_DESCRIPTION, KORVANE_FILE_VERSION, KORVANE_LEGAL_COPYRIGHT,
                              KORVANE_PRODUCT_NAME};
}

// The static block is made from the compiled texts on the first call, whichever function makes it.
// The result is a non-const reference because InstallVersionBlock and RestoreVersionBlock assign
// through it.
VersionInfo::Block& InstalledBlock() {
    static VersionInfo::Block block = CompiledBlock();
    return block;
}

}  // namespace

VersionInfo::VersionInfo(const std::string& fileName) : fileName_(fileName) {}

// The assignment yields the member itself, so the returned reference is valid only while this
// object lives.
const std::string& VersionInfo::GetFileDescription() {
    return texts_.FileDescription = InstalledBlock().FileDescription;
}

const std::string& VersionInfo::GetFileVersion() {
    return texts_.FileVersion = InstalledBlock().FileVersion;
}

const std::string& VersionInfo::GetLegalCopyright() {
    return texts_.LegalCopyright = InstalledBlock().LegalCopyright;
}

const std::string& VersionInfo::GetProductName() {
    return texts_.ProductName = InstalledBlock().ProductName;
}

// The text is joined into a new string, so nothing returned refers to the local object.
std::string VersionInfo::ProgramVersionText() {
    VersionInfo version(GetExecutableDirectory() + "korvane");
    return version.GetProductName() + " " + version.GetFileVersion();
}

void VersionInfo::InstallVersionBlock(const Block& block) {
    InstalledBlock() = block;
}

// Builds a fresh compiled block, since an installed one has overwritten the first.
void VersionInfo::RestoreVersionBlock() {
    InstalledBlock() = CompiledBlock();
}
