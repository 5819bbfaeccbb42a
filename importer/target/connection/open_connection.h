#pragma once
// OpenConnection: opens a host connection prepared by ConnectionManager, the way each run mode
// shows it.
// - Service mode: opened directly.
// - Interactive, no owner dialog: the activity log gets "Connecting to Zintra server '<Data
//   Source>' ...", the progress window is shown modeless while the connection opens and hidden
//   after, then "Connection to Zintra was established." or "Failed to Connect to Zintra.".
// - Interactive with an owner dialog (connection tests): the progress window runs the attempt
//   modal over the owner; the same lines go straight to the main window's activity list (not to
//   the log file).
// On failure errorText is "number - description" (the password never appears in it). True when
// the connection is open.
#include <QString>
#include <functional>

namespace qor {

namespace db {
class Connection;
}

// The small window shown while a connection opens (the windowed programs implement it).
class ConnectProgress {
 public:
  virtual ~ConnectProgress() = default;
  virtual void showModeless() = 0;
  // Shows the window modal over its owner, runs work once it is up, and returns when it is hidden.
  virtual void runModal(const std::function<void()>& work) = 0;
  virtual void hide() = 0;
};

struct OpenConnectionContext {
  bool serviceMode = false;
  std::function<void(const QString& line, int level)> logActivity;  // LogActivity: activity list and log
  std::function<void(const QString& line)> addActivityLine;         // the main window's list only
  ConnectProgress* progress = nullptr;                              // none: nothing is shown
};

bool OpenConnection(db::Connection& connection, QString& errorText, const OpenConnectionContext& context,
                    bool withOwnerDialog = false);

}  // namespace qor
