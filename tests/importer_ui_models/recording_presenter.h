#pragma once
// A message box presenter for tests: records every box instead of showing it and answers OK
// (or the answer set), so nothing modal blocks a test.
#include <QList>
#include <QString>
#include <optional>

#include "foundation/msgbox/qor_msgbox_handler.h"

namespace qor::test {

class RecordingPresenter final : public MessageBoxPresenter {
 public:
  struct Box {
    QString prompt;
    int buttons = 0;
    QString title;
  };

  int show(const QString& prompt, int buttons, const std::optional<QString>& title, const std::optional<QString>&,
           const std::optional<int>&) override {
    boxes.append({prompt, buttons, title.value_or(QString())});
    return answer;
  }

  QStringList prompts() const {
    QStringList list;
    for (const Box& b : boxes) list << b.prompt;
    return list;
  }

  QList<Box> boxes;
  int answer = MsgBox::kOk;
};

}  // namespace qor::test
