#pragma once
// Four positions windows on a million positions each (100,000 accounts of ten positions, every
// column of the record; KORVANE_BENCH_POSITIONS=N in the environment gives N positions instead, so
// that runs at several sizes show how a figure grows), sorted on the account, in the main window offscreen,
// opened from a workspace file; and beside them, as their anchor, a plain Qt program on the same rows: one
// table model holding a copy of the records (each cell's text made as the windows make it), and four
// QTableViews over QSortFilterProxyModels sorted on the account, in an MDI area of their own.
// Made once per process, at its first use, and dropped at the end of the run (ReleaseFourWindows);
// the benchmarks of FourWindowsBench measure the figures of a window's tools on it, each beside its
// anchor, and further figures (copy all, CSV export, a report's first page) join them there.
#include <malloc.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClientBenchSetup.h"
#include "client/TMainForm.h"
#include "fields/MInterfaceFormat.h"
#include "fields/MTitleFormat.h"
#include "grid/TBaseGridForm.h"
#include "store/HugePageAllocator.h"
#include "store/KB_Position.h"

namespace fourwindows {

constexpr int kPositionsPerAccount = 10;
constexpr int kDefaultPositions = 1000000;
constexpr int kInstruments = 1000;
constexpr int kWindows = 4;
constexpr const char* kReportDate = "20261201";

// The number of positions: KORVANE_BENCH_POSITIONS when it is a positive number, else a million.
inline int Positions() {
    static const int positions = [] {
        const char* text = std::getenv("KORVANE_BENCH_POSITIONS");
        const long asked = text ? std::strtol(text, nullptr, 10) : 0;
        return asked > 0 && asked <= 100000000 ? static_cast<int>(asked) : kDefaultPositions;
    }();
    return positions;
}

// The heap in use: the arena's allocated bytes, blocks mapped on their own, and the chunks and
// large tables mapped from the system.
inline std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + huge_pages::MappedBytes();
}

// The n-th position: account n / 10, instrument (n * 7) % 1,000 of group "OP", keyed (n + 1, date).
inline KB_Position MakePosition(int n) {
    const int account = n / kPositionsPerAccount;
    const int instrument = (n * 7 + account) % kInstruments;
    KB_Position position;
    position.Key = BaseKey(n + 1, 20261201);
    position.ReportDate.SetText(kReportDate, 8);
    position.AccountNumber.SetText(("ACC" + std::to_string(account)).c_str());
    position.AccountId.SetText(std::to_string(account + 1).c_str());
    position.Group.SetText("OP");
    position.Instrument.SetText(("I" + std::to_string(instrument)).c_str());
    position.LongQuantity.SetValue(n % 1000);
    position.ShortQuantity.SetValue(n % 7);
    position.ApprovedParticipantId.SetText("NWT1");
    position.StrikePrice.SetText(std::to_string(100 + instrument % 40).c_str());
    position.ExpirationDate.SetText("20301220", 8);
    position.ClassSymbol.SetText(("CLS" + std::to_string(instrument / 4)).c_str());
    position.ExternalSymbol.SetText(("SYM" + std::to_string(instrument)).c_str());
    position.FirmUnitMember.SetText("NORTHWND");
    return position;
}

// The anchor's model: a copy of the records, one row each in key order, every field a column whose
// text is made as a window makes it.
class PlainPositionsModel : public QAbstractTableModel {
public:
    explicit PlainPositionsModel(std::vector<KB_Position> rows) : rows_(std::move(rows)) {
        KB_Position prototype;
        prototype.FormatObject(format_);
        format_.MakeRelative(&prototype);
        KB_Position::DescribeClass(titles_);
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : format_.GetCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        int length = 0;
        const char* text =
            format_.GetText(&rows_[static_cast<std::size_t>(index.row())], index.column(), &length);
        return QString::fromLatin1(text, length);
    }
    int Column(const std::string& name) const {
        const std::vector<std::string>& titles = titles_.GetTitles();
        return static_cast<int>(std::find(titles.begin(), titles.end(), name) - titles.begin());
    }
    // The row's record, to be changed before dataChanged is told.
    KB_Position& Row(int row) { return rows_[static_cast<std::size_t>(row)]; }
    void Changed(int row) { emit dataChanged(index(row, 0), index(row, format_.GetCount() - 1)); }

private:
    std::vector<KB_Position> rows_;
    MInterfaceFormat format_;
    MTitleFormat titles_;
};

// A proxy that may also keep only the rows whose number in one column is at least a minimum, as a
// plain program filters.
class MinimumProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SetMinimum(int column, std::optional<qlonglong> minimum) {
        column_ = column;
        minimum_ = minimum;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (!minimum_) return true;
        return sourceModel()
                   ->data(sourceModel()->index(row, column_, parent))
                   .toString()
                   .trimmed()
                   .toLongLong() >= *minimum_;
    }

private:
    int column_ = 0;
    std::optional<qlonglong> minimum_;
};

// The anchor program's window: a table view over a proxy sorted on the account.
struct PlainWindow {
    PlainWindow(QMdiArea& area, PlainPositionsModel& model, int accountColumn) {
        proxy = new MinimumProxy(&area);
        proxy->setSourceModel(&model);
        proxy->sort(accountColumn);
        view = new QTableView;
        view->setModel(proxy);
        frame = area.addSubWindow(view);
        frame->resize(600, 400);
        frame->show();
    }
    ~PlainWindow() {
        delete frame;
        delete proxy;
    }
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;

    MinimumProxy* proxy;
    QTableView* view;
    QMdiSubWindow* frame;
};

struct FourWindows {
    FourWindows() : settings(benchsetup::QuietServer()) {
        form.ProcessTimer().SetEnabled(false);
        form.ProcessMessagesTimer().SetEnabled(false);
        form.Workspace().Supervisor = true;
        form.Workspace().StartSession();
        form.resize(1280, 900);
        form.show();
        std::vector<KB_Position> rows;
        const int positions = Positions();
        rows.reserve(static_cast<std::size_t>(positions));
        const std::size_t heapBeforeStore = HeapInUse();
        for (int n = 0; n < positions; ++n) {
            rows.push_back(MakePosition(n));
            form.Session().Positions.Store(rows.back(), rows.back().Key, true);
        }
        storeBytes = HeapInUse() - heapBeforeStore;
        workspaceFile = settings.directory + "/four.wrk";
        std::ofstream file(workspaceFile);
        file << "[Application]\nName=Korvane.exe\n\n[DataWindow]\n";
        for (int w = 0; w < kWindows; ++w) file << w << "=1\n";
        for (int w = 0; w < kWindows; ++w)
            file << "\n[" << w << "]\nSort=AccountNumber(1);\nWindowTitle=Positions " << w << "\n";
        file.close();
        const std::size_t heapBeforeWindows = HeapInUse();
        OpenWorkspace();
        windowBytes = HeapInUse() - heapBeforeWindows;

        // The model's rows were made with the store's: their heap is their vector's.
        modelBytes = rows.capacity() * sizeof(KB_Position);
        model = std::make_unique<PlainPositionsModel>(std::move(rows));
        accountColumn = model->Column("AccountNumber");
        instrumentColumn = model->Column("Instrument");
        quantityColumn = model->Column("LongQuantity");
        plainArea.resize(1280, 900);
        plainArea.show();
        const std::size_t heapBeforePlainWindows = HeapInUse();
        OpenPlainWindows();
        plainWindowBytes = HeapInUse() - heapBeforePlainWindows;
    }
    ~FourWindows() {
        plainWindows.clear();
        model.reset();
        form.FormClose();
    }

    // The workspace's four windows opened and filled by the session's refresh, which sorts them.
    void OpenWorkspace() {
        form.Workspace().LoadWorkspace(workspaceFile);
        form.Session().RefreshGrids();
        QApplication::processEvents();
    }
    void CloseWorkspace() {
        form.Workspace().CloseWorkspace();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    std::vector<TBaseGridForm*> Windows() const {
        std::vector<TBaseGridForm*> windows;
        for (QMdiSubWindow* child : form.MdiArea()->subWindowList())
            if (auto* window = dynamic_cast<TBaseGridForm*>(child->widget())) windows.push_back(window);
        return windows;
    }

    void OpenPlainWindows() {
        for (int w = 0; w < kWindows; ++w)
            plainWindows.push_back(std::make_unique<PlainWindow>(plainArea, *model, accountColumn));
        QApplication::processEvents();
    }
    void ClosePlainWindows() {
        plainWindows.clear();
        QApplication::processEvents();
    }

    benchsetup::ServerSettings settings;
    TMainForm form;
    std::string workspaceFile;
    std::unique_ptr<PlainPositionsModel> model;
    QMdiArea plainArea;
    std::vector<std::unique_ptr<PlainWindow>> plainWindows;
    int accountColumn = -1;
    int instrumentColumn = -1;
    int quantityColumn = -1;
    // The heap taken by the store's records, by the four windows at their first opening, by the
    // anchor's model and by its four windows.
    std::size_t storeBytes = 0;
    std::size_t windowBytes = 0;
    std::size_t modelBytes = 0;
    std::size_t plainWindowBytes = 0;
};

inline std::unique_ptr<FourWindows>& Held() {
    static std::unique_ptr<FourWindows> held;
    return held;
}
inline FourWindows& Shared() {
    if (!Held()) Held() = std::make_unique<FourWindows>();
    return *Held();
}
// Called once the benchmarks have run, while the application still stands.
inline void ReleaseFourWindows() {
    Held().reset();
}

}  // namespace fourwindows
