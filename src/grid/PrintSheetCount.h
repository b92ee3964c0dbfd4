#pragma once
// The sheets of a grid window's printed report, counted while its print dialog is up
// (PrintSheets): the report planned (PrintReportPlan) on a canvas of the printer's resolution and
// page, then its data rows measured a part at a time, for about kPartTime at each asking, the
// estimate growing with the rows measured. The count follows the window's rows (Shape, asked
// before each part): a change (a refresh while the dialog is up) starts it over, the window's
// going ends it. Reads the row texts it is given, which outlive it; plain C++ over a Canvas.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/PrintSheets.h"

class Canvas;
class GridRowTexts;
class PrintReportPlan;

class PrintSheetCount : public PrintSheets {
public:
    static constexpr std::chrono::milliseconds kPartTime{10};
    // The window's rows: its display columns and grid rows (colCount, rowCount, as PrintGridReport
    // takes them) and its view's displayed rows.
    struct Shape {
        int colCount = 0;
        int rowCount = 0;
        int displayed = 0;
        bool operator==(const Shape&) const = default;
    };
    // The window's rows now; none once it has gone.
    using ShapeOf = std::function<std::optional<Shape>()>;

    // partTime: how long an asking measures rows for, a part of RowSteps::kRows rows at least.
    PrintSheetCount(const GridRowTexts& rows, Canvas& canvas, int pageWidth, int pageHeight, int dpi,
                    ShapeOf shape, std::chrono::steady_clock::duration partTime = kPartTime);
    ~PrintSheetCount() override;

    bool CountMore() override;
    bool Counted() const override { return counted_; }
    int Sheets() const override;
    // "54,056 pages", "about 54,056 pages" while counted, "1 page".
    std::string Text() const override;

    // A count with its thousands set apart: "5,406".
    static std::string Thousands(int count);

private:
    const GridRowTexts& rows_;
    Canvas& canvas_;
    int pageWidth_;
    int pageHeight_;
    int dpi_;
    ShapeOf shape_;
    std::chrono::steady_clock::duration partTime_;
    Shape counting_;
    std::unique_ptr<PrintReportPlan> plan_;
    int next_ = 1;  // the next data row to measure
    bool counted_ = false;
    bool ended_ = false;
};
