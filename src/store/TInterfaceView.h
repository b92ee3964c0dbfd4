#pragma once
// The keyed view of one record type, given at construction the type's titles (its class
// description), its dump file name (display name + ".dump") and the identity column order
// (titles + 1 entries). The column formatter stays empty until the first row fills it.
#include <string>

#include "store/AccountImport.h"
#include "store/CommandHistory.h"
#include "store/HistoricalAccountData.h"
#include "store/HistoricalCommandData.h"
#include "store/HistoricalPositionData.h"
#include "store/HistoricalSubmissionData.h"
#include "store/KB_Position.h"
#include "store/KR_Account.h"
#include "store/PositionImport.h"
#include "store/TInterfaceViewBase.h"

template <class T, class K = BaseKey, class R = TInterfaceViewData<T>>
class TInterfaceView : public TInterfaceViewBase<T, K, R> {
public:
    TInterfaceView() {
        T::DescribeClass(this->TitleFormat);
        this->DumpFileName = std::string(T::GetDisplayName()) + ".dump";
        this->FilterNegation = false;
        this->InitColumnOrder(static_cast<int>(this->TitleFormat.GetTitles().size()) + 1);
    }
    ~TInterfaceView() override = default;
};

// The nine views of the client are compiled once, in the store library (TInterfaceView.cpp,
// HistoricalViews.cpp, ImportViews.cpp): a source that uses one links that copy instead of
// compiling the whole view again, which would cost it seconds and hundreds of megabytes of the
// compiler's memory per view.
extern template class TInterfaceViewBase<KR_Account>;
extern template class TInterfaceView<KR_Account>;
extern template class TInterfaceViewBase<KB_Position>;
extern template class TInterfaceView<KB_Position>;
extern template class TInterfaceViewBase<CommandHistory>;
extern template class TInterfaceView<CommandHistory>;
extern template class TInterfaceViewBase<HistoricalAccountData>;
extern template class TInterfaceView<HistoricalAccountData>;
extern template class TInterfaceViewBase<HistoricalPositionData>;
extern template class TInterfaceView<HistoricalPositionData>;
extern template class TInterfaceViewBase<HistoricalSubmissionData>;
extern template class TInterfaceView<HistoricalSubmissionData>;
extern template class TInterfaceViewBase<HistoricalCommandData>;
extern template class TInterfaceView<HistoricalCommandData>;
extern template class TInterfaceViewBase<AccountImport>;
extern template class TInterfaceView<AccountImport>;
extern template class TInterfaceViewBase<PositionImport>;
extern template class TInterfaceView<PositionImport>;
