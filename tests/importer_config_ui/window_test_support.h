#pragma once
// Driving windows in tests: pressing a toolbar button by its key, and answering a modal window
// that a press opens (the answer runs from the event loop of that window's exec()).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

namespace qor::test {

// Triggers the toolbar button of that key (its object name).
inline void Press(QWidget* window, const QString& key) {
  auto* action = window->findChild<QAction*>(key);
  ASSERT_NE(action, nullptr) << "no toolbar button " << key.toStdString();
  action->trigger();
}

inline void Click(QWidget* window, const QString& name) {
  auto* button = window->findChild<QAbstractButton*>(name);
  ASSERT_NE(button, nullptr) << "no button " << name.toStdString();
  button->click();
}

inline void Type(QWidget* window, const QString& name, const QString& text) {
  auto* field = window->findChild<QLineEdit*>(name);
  ASSERT_NE(field, nullptr) << "no field " << name.toStdString();
  field->setText(text);
}

// Waits (in whatever event loop runs) for a modal window of that object name, then hands it to
// answer once. Destroying the watch stops waiting; seen() tells whether it came.
class ModalWatch {
 public:
  ModalWatch(const QString& objectName, std::function<void(QDialog*)> answer)
      : name_(objectName), answer_(std::move(answer)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || dialog->objectName() != name_ || dialog == last_) return;
      last_ = dialog;
      ++seen_;
      answer_(dialog);
    });
    timer_.start();
  }
  int seen() const { return seen_; }

 private:
  QString name_;
  std::function<void(QDialog*)> answer_;
  QTimer timer_;
  QPointer<QDialog> last_;
  int seen_ = 0;
};

}  // namespace qor::test
