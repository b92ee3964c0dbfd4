#pragma once
// The writer of one CSV export: it receives every line before it starts and then shares nothing
// with the window; once written, the lines' memory is kept for the next export's (ReusedMemory).
// Start runs it on a thread of its own, below normal priority where the system allows, registered
// in a process-wide list that JoinAll (and the end of the program) joins.
//
// The file is replaced as any file the user replaces (ReplacedFile): written under a temporary name
// beside it and renamed into place when complete and on the disk, so a reader never sees a partial
// file and two writers of one name never mix their bytes (the later rename wins); a file made
// read-only is left as it was, and a link leads to the file it names (one that another user put at
// the name, known ahead, is not followed). The temporary name keeps
// within the system's limit on a name whatever the length of the final one, and the file is made
// with the user's umask applied. A failure is logged at level 3 with the file name and the reason,
// and leaves no file behind.
#include <memory>
#include <string>

class TExportDataToCSV {
public:
    explicit TExportDataToCSV(std::string fileName);
    ~TExportDataToCSV();
    TExportDataToCSV(const TExportDataToCSV&) = delete;
    TExportDataToCSV& operator=(const TExportDataToCSV&) = delete;

    // Appends one line (with its line feed) or a block of whole lines. Only before Start.
    void AddLine(const std::string& line) { lines_ += line; }
    void AddLines(std::string&& lines);
    const std::string& FileName() const { return fileName_; }
    // Writes the file on the calling thread; true when it is complete in place.
    bool Execute();

    // Runs the writer on its own thread, which frees it when done.
    static void Start(std::unique_ptr<TExportDataToCSV> writer);
    // Waits for every writer started so far.
    static void JoinAll();

private:
    std::string fileName_;
    std::string lines_;
};
