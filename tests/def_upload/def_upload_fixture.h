#pragma once
// The upload tests' host: a fresh embedded or PostgreSQL host (tests/target's test host), an
// importer program folder of its own below a scratch folder (so that anything written beside it
// shows), uploads run as the menu command runs them, and a snapshot of every row the upload may
// touch, to show that a refused upload leaves the host as it was.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "importer/target/definition_upload/common_def_upload.h"
#include "tests/def_upload/definition_packages.h"
#include "tests/target/target_test_host.h"

namespace qor::test {

struct UploadRun {
  bool ok = false;
  QString problem;
  CommonDefUpload::Uploaded uploaded;
};

class DefUploadTest : public ::testing::TestWithParam<HostEngine> {
 protected:
  void SetUp() override;

  HostContext Context();
  OpenConnectionContext OpenContext();
  UploadRun Upload(const QString& packagePath);
  // Writes the members as a package in the scratch folder and uploads it.
  UploadRun UploadMembers(const PackageMembers& members);

  // Every row of FILES, g2_Server_LU and g2_LU_F_LU, one line per row (file data in hex); a
  // standard string, so that a difference prints readably.
  std::string Snapshot();
  int Rows(const QString& table) { return host_->RootValue(QStringLiteral("select count(*) from ") + table).toInt(); }
  // The message shown (logged at level 0, as the host's context has no message boxes).
  bool Shown(const QString& message) const { return host_->logLines().contains(QStringLiteral("0|") + message); }
  bool LoggedContaining(const QString& fragment) const { return host_->Logged(fragment); }
  // Entries of the scratch folder besides the program folder and the packages written.
  QStringList StrayEntries() const;

  QString programFolder() const { return scratch_.filePath(QStringLiteral("program")); }
  QString packagePath() const { return scratch_.filePath(QStringLiteral("packages/test.g2_Server_lu")); }

  std::unique_ptr<TargetTestHost> host_;
  QTemporaryDir scratch_;
};

}  // namespace qor::test
