#include "grid/TExportDataToCSV.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core/MError.h"
#include "core/PathText.h"
#include "core/ReplacedFile.h"
#include "core/ReusedMemory.h"

namespace {

// The writer threads of the process; finished ones are joined as new ones start, the rest when
// the program ends.
class WriterThreads {
public:
    ~WriterThreads() { JoinAll(); }
    void Add(std::unique_ptr<TExportDataToCSV> writer) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::lock_guard lock(mutex_);
        std::erase_if(threads_, [](Entry& entry) {
            if (!entry.done->load()) return false;
            entry.thread.join();
            return true;
        });
        threads_.push_back({std::thread([w = std::move(writer), done]() mutable {
                                // A refusal to lower the priority is of no consequence.
                                (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
                                w->Execute();
                                w.reset();
                                done->store(true);
                            }),
                            done});
    }
    void JoinAll() {
        std::vector<Entry> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (Entry& entry : threads) entry.thread.join();
    }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex mutex_;
    std::vector<Entry> threads_;
};

WriterThreads& Threads() {
    static WriterThreads threads;
    return threads;
}

}  // namespace

TExportDataToCSV::TExportDataToCSV(std::string fileName) : fileName_(std::move(fileName)) {}

TExportDataToCSV::~TExportDataToCSV() = default;

void TExportDataToCSV::AddLines(std::string&& lines) {
    if (lines_.empty())
        lines_ = std::move(lines);
    else
        lines_ += lines;
}

bool TExportDataToCSV::Execute() {
    // As any file the user replaces: a file made read-only is left as it was, a link leads to the
    // file it names, and a file replaced keeps its permissions. The name is known ahead (it holds
    // the second), so a link that another put at it is not followed.
    ReplacedFile file(fileName_, ReplacedFile::Links::OwnOnly);
    const bool written = file.Write(lines_) && file.Commit();
    ReusedMemory::KeepText(std::move(lines_));
    lines_ = std::string();
    if (!written)
        MLOG(LOG_ERROR, "CSV export: cannot write %s: %s", PathText(fileName_).c_str(), file.Error().c_str());
    return written;
}

void TExportDataToCSV::Start(std::unique_ptr<TExportDataToCSV> writer) {
    Threads().Add(std::move(writer));
}

void TExportDataToCSV::JoinAll() {
    Threads().JoinAll();
}
