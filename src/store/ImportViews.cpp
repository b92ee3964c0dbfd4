#include "store/TInterfaceView.h"

// The views of the two imports, declared in TInterfaceView.h as compiled here.
template class TInterfaceViewBase<AccountImport>;
template class TInterfaceView<AccountImport>;
template class TInterfaceViewBase<PositionImport>;
template class TInterfaceView<PositionImport>;
