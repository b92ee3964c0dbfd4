#include "store/TInterfaceView.h"

// The views of the live records, declared in the header as compiled here. The client's nine views
// are compiled in three sources, each apart from the library's batches (see CMakeLists.txt): all
// of them in one unit would take the compiler nearly 2 GB.
template class TInterfaceViewBase<KR_Account>;
template class TInterfaceView<KR_Account>;
template class TInterfaceViewBase<KB_Position>;
template class TInterfaceView<KB_Position>;
template class TInterfaceViewBase<CommandHistory>;
template class TInterfaceView<CommandHistory>;
