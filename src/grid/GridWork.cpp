/*
 * Ties work ticks to a progress window; tick_, declared last, is destroyed before the progress_ it
 * calls.
 */
#include "grid/GridWork.h"

#include <utility>

#include "grid/GridStep.h"

GridWork::GridWork(QWidget* owner, std::string caption, std::string text)
    : progress_(owner, std::move(caption), std::string(), 0, GridStep::kShowAfter, false),
      tick_([this] { progress_.Step(0); }) {
    progress_.SetText([text = std::move(text)](int) { return text; });
}
