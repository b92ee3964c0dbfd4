#include "store/TInterfaceView.h"

// The views of the four historical queries, declared in TInterfaceView.h as compiled here.
template class TInterfaceViewBase<HistoricalAccountData>;
template class TInterfaceView<HistoricalAccountData>;
template class TInterfaceViewBase<HistoricalPositionData>;
template class TInterfaceView<HistoricalPositionData>;
template class TInterfaceViewBase<HistoricalSubmissionData>;
template class TInterfaceView<HistoricalSubmissionData>;
template class TInterfaceViewBase<HistoricalCommandData>;
template class TInterfaceView<HistoricalCommandData>;
