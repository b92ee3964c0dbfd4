#pragma once
// A file the user names, replaced whole or not at all. The name is looked at through its links
// (MIniStore::FollowLinks); a folder ("Is a directory"), a name that cannot be looked at (the
// system's reason) and a regular file whose permission bits deny writing ("the file is read-only",
// also for a user whom the system would let write anyway) are refused. A regular file, or a name
// that is not there, is written into a new file beside it with its permissions
// (TemporaryFile::CreateReplacing), which Commit syncs to the disk, closes and renames over it, so
// that a full disk or a crash meanwhile leaves the earlier file as it was; whatever else the name is
// (a device, a named pipe that a program reads) is written in place, a pipe that none reads refused
// at once. After any failure the temporary is removed and Error gives the first failure's reason,
// the system's text. One object per write, on one thread; Qt-free.
#include <sys/stat.h>

#include <string>
#include <string_view>

class ReplacedFile {
public:
    // The target of path through its links and its status (found false for a name not there); false
    // and the reason for a name that is refused, as above.
    struct Target {
        std::string path;
        bool found = false;
        struct stat status {};
    };
    static bool Look(const std::string& path, Target& target, std::string& error);

    // How a link at the name is taken: as any (a name the user chose), or only when it is the
    // user's own or the owner's of its directory (a name known ahead, as an export's or a dump's,
    // in a directory that others may write too): another's is refused ("Permission denied"), as the
    // system follows none such in a directory that all may write.
    enum class Links { Any, OwnOnly };

    // Looks at path and opens where its text goes; Failed and Error say a refusal.
    explicit ReplacedFile(const std::string& path, Links links = Links::Any);
    // A temporary not committed is removed.
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    // Writes all of text (a write that a signal interrupts is retried); nothing more after a failure.
    bool Write(std::string_view text);
    // Syncs, closes and renames the temporary over the target (a device is closed); false and the
    // temporary removed after any failure, this one's or an earlier one's.
    bool Commit();
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    // A whole text into path: true when it is in place, else false and the reason.
    static bool WriteWhole(const std::string& path, std::string_view text, std::string& error);
    // Writes all of text to fd, a part at a time (a write that a signal interrupts is retried): 0, or
    // the failure's errno (ENOSPC for a write that took nothing).
    static int WriteAll(int fd, std::string_view text);

private:
    // Whether name is no link, or one of the user or of the owner of its directory.
    static bool OwnLinkOrNone(const std::string& name);
    void Fail(int reason);
    void Discard();

    std::string target_;
    std::string temporary_;  // empty when written in place
    std::string error_;
    int fd_ = -1;
};
