#pragma once
// What a window the platform's modality blocks is refused, besides its keys and its close box: the
// mouse and its kin (buttons, moves, the wheel, touch and tablet), hovering, drags and drops, the
// context menu and tooltips. The modal rule (DialogInput) refuses it the windows a form blocks,
// and the hold of the user's input (UserInputHold) the windows it holds.
#include <QEvent>

bool IsPointerInput(QEvent::Type type);
