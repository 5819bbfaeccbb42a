// The windowed message boxes: the handler's button values become the right buttons, icon, default
// button and answer; a box without a title carries the program's title; Help opens the topic and
// asks again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "common/ui/qt_message_box_presenter.h"

namespace qor::ui::test {
namespace {

// Runs act on the next message box as soon as it is shown.
void WhenBoxShown(std::function<void(QMessageBox*)> act) {
  // The timer measures how long polling has waited, so a box that never appears fails the test
  // after 30 seconds instead of hanging it.
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  // The poll function sits behind a shared pointer and captures that pointer, so each single-shot
  // can reschedule the same function; clearing it on either exit drops the self-reference.
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [act, started, poll] {
    // Polling watches the active modal widget because the presenter's show call blocks in the
    // box's own event loop, and these timers fire inside that loop.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      act(box);
      *poll = nullptr;
      return;
    }
    if (started->elapsed() > 30000) {
      ADD_FAILURE() << "no message box was shown";
      *poll = nullptr;
      return;
    }
    QTimer::singleShot(10, *poll);
  };
  // A zero delay defers the first look until an event loop runs, which is after the caller has
  // entered the blocking show call.
  QTimer::singleShot(0, *poll);
}

QMessageBox::StandardButtons ButtonsOf(QMessageBox* box) {
  QMessageBox::StandardButtons result;
  // Each button's standard role is OR-ed in, so a box holding OK and Cancel yields Ok | Cancel.
  for (QAbstractButton* b : box->buttons()) result |= box->standardButton(b);
  return result;
}

TEST(QtMessageBoxPresenter, ButtonValuesBecomeButtonsIconDefaultAndAnswer) {
  struct Case {
    int buttons;
    QMessageBox::StandardButtons shown;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::StandardButton press;  // NoButton: close the box through its frame (Escape)
    int answer;
  };
  using B = QMessageBox;
  // Each case pairs one button value with what the box must show and what a press or Escape must
  // answer; for example, kYesNo with kDefaultButton2 makes No the default, yet pressing Yes still
  // answers kYes.
  const Case cases[] = {
      {MsgBox::kOkOnly, B::Ok, B::NoIcon, B::Ok, B::Ok, MsgBox::kOk},
      {MsgBox::kExclamation, B::Ok, B::Warning, B::Ok, B::NoButton, MsgBox::kOk},
      {MsgBox::kInformation, B::Ok, B::Information, B::Ok, B::Ok, MsgBox::kOk},
      {MsgBox::kQuestion | MsgBox::kOkCancel, B::Ok | B::Cancel, B::Question, B::Ok, B::Cancel, MsgBox::kCancel},
      {MsgBox::kQuestion | MsgBox::kOkCancel, B::Ok | B::Cancel, B::Question, B::Ok, B::NoButton, MsgBox::kCancel},
      {MsgBox::kCritical | MsgBox::kYesNo | MsgBox::kDefaultButton2, B::Yes | B::No, B::Critical, B::No, B::Yes,
       MsgBox::kYes},
      {MsgBox::kYesNoCancel | MsgBox::kDefaultButton3, B::Yes | B::No | B::Cancel, B::NoIcon, B::Cancel, B::No,
       MsgBox::kNo},
      {MsgBox::kAbortRetryIgnore, B::Abort | B::Retry | B::Ignore, B::NoIcon, B::Abort, B::Ignore, MsgBox::kIgnore},
      {MsgBox::kRetryCancel, B::Retry | B::Cancel, B::NoIcon, B::Retry, B::Retry, MsgBox::kRetry},
  };
  // The empty second argument is the help callback; no case here presses Help.
  QtMessageBoxPresenter presenter(QStringLiteral("Zintra_M30871_Interface"), {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons);
    QMessageBox::StandardButtons shown;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QString text;
    // The handler is armed before show, because show does not return until the box is closed.
    WhenBoxShown([&](QMessageBox* box) {
      shown = ButtonsOf(box);
      icon = box->icon();
      // A box may have no default button, so a null default is read as NoButton.
      defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
      text = box->text();
      if (c.press == QMessageBox::NoButton) {
        box->reject();
      } else {
        box->button(c.press)->click();
      }
    });
    EXPECT_EQ(presenter.show(QStringLiteral("Saved successfully"), c.buttons, std::nullopt, std::nullopt, std::nullopt),
              c.answer);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(defaultButton, c.defaultButton);
    EXPECT_EQ(text, QStringLiteral("Saved successfully"));
  }
}

TEST(QtMessageBoxPresenter, TitleIsTheBoxsOwnOrTheProgramsAndHelpAsksAgain) {
  QStringList topics;
  QtMessageBoxPresenter presenter(QStringLiteral("Zintra_M30871_Interface"),
                                  [&](const QString& topic) { topics << topic; });
  QStringList titles;
  WhenBoxShown([&](QMessageBox* box) {
    titles << box->windowTitle();
    box->button(QMessageBox::Ok)->click();
  });
  // No title is given here, so the box must carry the title passed to the presenter.
  presenter.show(QStringLiteral("x"), MsgBox::kOkOnly, std::nullopt, std::nullopt, std::nullopt);
  WhenBoxShown([&](QMessageBox* box) {
    titles << box->windowTitle();
    box->button(QMessageBox::Ok)->click();
  });
  presenter.show(QStringLiteral("x"), MsgBox::kOkOnly, QStringLiteral("Version Validation Failed"), std::nullopt,
                 std::nullopt);
  EXPECT_EQ(titles, (QStringList{"Zintra_M30871_Interface", "Version Validation Failed"}));

  // Help (16384) opens the help context and shows the box again; OK then answers.
  int shownTimes = 0;
  // After Help, the presenter shows the box again, so the handler re-arms itself; shownTimes tells
  // the first showing from the second.
  std::function<void(QMessageBox*)> pressHelpThenOk = [&](QMessageBox* box) {
    ++shownTimes;
    if (shownTimes == 1) {
      box->button(QMessageBox::Help)->click();
      WhenBoxShown(pressHelpThenOk);
    } else {
      box->button(QMessageBox::Ok)->click();
    }
  };
  WhenBoxShown(pressHelpThenOk);
  EXPECT_EQ(presenter.show(QStringLiteral("Warning :"), MsgBox::kExclamation | 16384, QStringLiteral("Version"),
                           QStringLiteral("/opt/m30871/help"), 12230),
            MsgBox::kOk);
  EXPECT_EQ(shownTimes, 2);
  // The help callback receives only the context number 12230 as text, not the help path passed
  // alongside it.
  EXPECT_EQ(topics, QStringList{"12230"});
}

}  // namespace
}  // namespace qor::ui::test
