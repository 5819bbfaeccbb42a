#pragma once
// CommonCollectorSaveSourceTags ("Output Source Tags"): writes a data file naming the configured
// tags without values, a thin view over CommonCollectorSaveSourceTagsModel. txtLocation
// ("Location:") with ctlBrowse (the file browser, opened on the location), txtFileName ("File
// Name:"), ctlSave (writes the file and says whether it worked) and ctlCancel (closes the dialog).
#include <QDialog>

#include "common/collector_settings/common_collector_save_source_tags_model.h"

class QLineEdit;

namespace qor {

class QormsgBoxHandler;

class CommonCollectorSaveSourceTags : public QDialog {
  Q_OBJECT
 public:
  CommonCollectorSaveSourceTags(CommonCollectorSaveSourceTagsModel& model, QormsgBoxHandler& msgBox,
                                QWidget* parent = nullptr);

 private:
  void Browse();

  CommonCollectorSaveSourceTagsModel& model_;
  QormsgBoxHandler& msgBox_;
  QLineEdit* location_;
  QLineEdit* fileName_;
};

}  // namespace qor
