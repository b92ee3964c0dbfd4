#include "core/TemporaryFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <random>

#include "core/Utf8.h"

namespace {

constexpr int kAttempts = 100;
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kHashLength = 9;  // '~' and eight hexadecimal digits
constexpr char kDigits[] = "0123456789abcdef";

// FNV-1a over the bytes of the name: the same in every process and run.
uint32_t Hash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// Whether the name ends as a cut name does: '~' and eight hexadecimal digits.
bool LooksCut(std::string_view name) {
    if (name.size() < kHashLength) return false;
    const std::string_view end = name.substr(name.size() - kHashLength);
    return end.front() == '~' && end.find_first_not_of(kDigits, 1) == std::string_view::npos;
}

std::size_t NameMax(const std::string& directory) {
    const long limit = ::pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : std::size_t{NAME_MAX};
}

// kRandomLength letters and digits from the system's random source, or, should it fail, from a
// generator of this thread seeded once.
std::string RandomCharacters() {
    unsigned char bytes[TemporaryFile::kRandomLength];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, GRND_NONBLOCK);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got < sizeof bytes) {
        thread_local std::mt19937 fallback{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
        for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(fallback());
    }
    std::string text(sizeof bytes, '\0');
    for (std::size_t i = 0; i < sizeof bytes; ++i) text[i] = kLetters[bytes[i] % (sizeof kLetters - 1)];
    return text;
}

}  // namespace

std::string TemporaryFile::Prefix(const std::string& target, std::string_view tag) {
    const std::size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string_view name = std::string_view(target).substr(directory.size());
    const std::size_t nameMax = NameMax(directory);
    // A name that looks cut is hashed too, so that its prefix is never that of the target it looks
    // like the cut name of.
    if (name.size() + tag.size() + kRandomLength <= nameMax && !LooksCut(name))
        return std::string(target).append(tag);
    const std::size_t fixed = kHashLength + tag.size() + kRandomLength;
    std::size_t kept = nameMax > fixed ? nameMax - fixed : 0;
    // A UTF-8 name is cut before the character that the limit falls in.
    if (kept < name.size() && IsUtf8(name))
        while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;
    std::string prefix = directory;
    prefix.append(name.substr(0, kept)).append(1, '~');
    const uint32_t hash = Hash(name);
    for (int shift = 28; shift >= 0; shift -= 4) prefix += kDigits[(hash >> shift) & 0xF];
    return prefix.append(tag);
}

int TemporaryFile::Create(const std::string& target, std::string_view tag, mode_t mode,
                          std::string& temporary) {
    const std::string prefix = Prefix(target, tag);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temporary = prefix + RandomCharacters();
        const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

int TemporaryFile::CreateReplacing(const std::string& target, std::string_view tag, std::string& temporary) {
    struct stat old {};
    const bool replaces = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const int fd = Create(target, tag, replaces ? old.st_mode & 0777 : 0666, temporary);
    if (fd >= 0 && replaces) (void)::fchmod(fd, old.st_mode & 07777);  // what the umask took off
    return fd;
}
