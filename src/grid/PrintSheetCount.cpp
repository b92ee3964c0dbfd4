/*
 * Counts a report's sheets in short turns. CountMore makes a plan for the current shape, measures
 * rows until the time is up and returns true while rows remain; Sheets and Text answer from that
 * plan at any moment, with an estimate until the count is complete.
 */
#include "grid/PrintSheetCount.h"

#include <algorithm>
#include <utility>

#include "grid/PrintReportPlan.h"
#include "grid/RowSteps.h"

PrintSheetCount::PrintSheetCount(const GridRowTexts& rows, Canvas& canvas, int pageWidth, int pageHeight,
                                 int dpi, ShapeOf shape, std::chrono::steady_clock::duration partTime)
    : rows_(rows),
      canvas_(canvas),
      pageWidth_(pageWidth),
      pageHeight_(pageHeight),
      dpi_(dpi),
      shape_(std::move(shape)),
      partTime_(partTime) {}

PrintSheetCount::~PrintSheetCount() = default;

bool PrintSheetCount::CountMore() {
    if (ended_) return false;
    const std::optional<Shape> shape = shape_();
    if (!shape) {
        // The window has gone: no more rows to read.
        ended_ = true;
        return false;
    }
    if (!plan_ || *shape != counting_) {
        counting_ = *shape;
        plan_ = std::make_unique<PrintReportPlan>(rows_, shape->colCount, shape->rowCount, canvas_,
                                                  pageWidth_, pageHeight_, dpi_);
        next_ = 1;
        counted_ = false;
    }
    const auto until = std::chrono::steady_clock::now() + partTime_;
    const int last = plan_->DataRows();
    // Measures one part even when partTime_ is zero, so each turn advances. Without data rows the
    // part is empty and the count completes at once.
    do {
        const int end = std::min(next_ + RowSteps::kRows - 1, last);
        plan_->MeasureRows(next_, end);
        next_ = end + 1;
    } while (next_ <= last && std::chrono::steady_clock::now() < until);
    if (next_ <= last) return true;
    // Has to precede counted_, after which Sheets reads the plan's final split.
    plan_->Measured();
    counted_ = true;
    ended_ = true;
    return false;
}

int PrintSheetCount::Sheets() const {
    if (!plan_) return 0;
    return counted_ ? plan_->Sheets() : plan_->EstimatedSheets();
}

std::string PrintSheetCount::Text() const {
    if (!plan_) return {};
    const int sheets = Sheets();
    return (counted_ ? "" : "about ") + Thousands(sheets) + (sheets == 1 ? " page" : " pages");
}

std::string PrintSheetCount::Thousands(int count) {
    std::string digits = std::to_string(count);
    const std::size_t sign = count < 0 ? 1 : 0;
    // Stops before a comma could lead the digits: "123456" becomes "123,456" and at, now 3, ends
    // the loop. A minus sign moves that limit by one.
    for (std::size_t at = digits.size(); at > sign + 3;) {
        at -= 3;
        digits.insert(at, 1, ',');
    }
    return digits;
}
