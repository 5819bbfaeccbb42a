#pragma once
// The pictures of the collector's windows, by button key: the drawing of the shared icon manager
// when it has one for the key; else the desktop theme's image, else a standard image of the style
// (the keys the shared configuration toolbar knows, and the collector's own). The tray icon's three run-state pictures are drawn
// here (a green play sign while RUNNING, an amber pause sign while PAUSED, a blue hand-run sign in
// MANUAL MODE), so they read the same on every desktop.
#include <QIcon>
#include <QString>

#include "collector/service/collector_tray_run_state.h"

class QWidget;

namespace qor {

QIcon CollectorButtonIcon(const QString& key, const QWidget* widget);
QIcon RunStateIcon(CollectorRunState state);
// The program's own picture (window icons, the about box).
QIcon CollectorProgramIcon();

}  // namespace qor
