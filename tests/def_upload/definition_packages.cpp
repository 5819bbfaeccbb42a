/*
 * Builds the sample package once by running the deploy script, and reads, rewrites and edits zip
 * members for the upload tests. SamplePackagePath and SampleMembers keep their results in function
 * statics, so the script runs at most once per process and every test shares one member list.
 * WithMember, WithoutMember and SampleWithDefinition take that list by value and return changed
 * copies. ReadPackage and WritePackage go through libzip and report problems as gtest failures,
 * not return values, so after a failure a caller gets an empty or partial list.
 */
#include "tests/def_upload/definition_packages.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sstream>

namespace qor::test {

const QString& SamplePackagePath() {
  // A function static, so the folder and the package in it last until the process exits and are
  // shared by every test.
  static QTemporaryDir folder;
  // Runs once, during the static's initialization. A script failure is recorded but the path is
  // still returned, so later reads fail with their own messages.
  static const QString path = [] {
    const QString output = folder.filePath(QStringLiteral("sample.g2_Server_lu"));
    QProcess script;
    script.start(QStringLiteral("bash"),
                 {QStringLiteral(QOR_SOURCE_DIR "/deploy/definition/make_sample_package.sh"), output});
    // Waits up to 60000 ms. A timeout leaves finished false, so the expectation fails and shows
    // the script's stderr.
    const bool finished = script.waitForFinished(60000);
    EXPECT_TRUE(finished && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0)
        << script.readAllStandardError().toStdString();
    return output;
  }();
  return path;
}

const PackageMembers& SampleMembers() {
  // Read only once, so every test compares against the same bytes; edits work on copies.
  static const PackageMembers members = ReadPackage(SamplePackagePath());
  return members;
}

PackageMembers ReadPackage(const QString& path) {
  PackageMembers members;
  int code = 0;
  // encodeName gives the local 8-bit file name that libzip takes; code receives the libzip error
  // number if opening fails.
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
  if (!archive) {
    ADD_FAILURE() << "cannot open " << path.toStdString() << ": libzip error " << code;
    return members;
  }
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    // The stat size is the uncompressed length, used to size the buffer before reading.
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    QByteArray bytes(static_cast<qsizetype>(stat.size), '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    EXPECT_TRUE(file);
    if (file) {
      // A short read is reported, but the member is still appended, with its missing tail left as
      // zero bytes.
      EXPECT_EQ(zip_fread(file, bytes.data(), stat.size), static_cast<zip_int64_t>(stat.size));
      zip_fclose(file);
    }
    // Members keep archive order, and WritePackage writes them back in that order.
    members.append({QString::fromUtf8(stat.name), bytes});
  }
  // zip_discard closes the archive without writing anything, which suits a read-only open.
  zip_discard(archive);
  return members;
}

void WritePackage(const QString& path, const PackageMembers& members) {
  QFile::remove(path);
  int code = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_TRUE(archive) << "libzip error " << code;
  for (const auto& [name, bytes] : members) {
    // The bytes stay alive (members) until zip_close() has read them.
    zip_source_t* source = zip_source_buffer(archive, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
    ASSERT_TRUE(source);
    const QByteArray utf8 = name.toUtf8();
    // On failure the archive does not take the source, so it is freed here. On success zip_close
    // consumes it.
    if (zip_file_add(archive, utf8.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(source);
      ADD_FAILURE() << "cannot add " << utf8.constData() << ": " << zip_strerror(archive);
    }
  }
  // zip_close does the actual compression and writing; nothing reaches disk before it returns 0.
  ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

QByteArray Member(const PackageMembers& members, const QString& name) {
  // Exact, case-sensitive match that returns the first member of that name; a missing name fails
  // the test and yields empty bytes.
  for (const auto& [n, bytes] : members) {
    if (n == name) return bytes;
  }
  ADD_FAILURE() << "no member " << name.toStdString();
  return {};
}

PackageMembers WithMember(PackageMembers members, const QString& name, const QByteArray& bytes) {
  // Replaces the first member of that name in place, so its position is kept; later duplicates are
  // left alone. Without a match the member is appended.
  for (auto& [n, b] : members) {
    if (n == name) {
      b = bytes;
      return members;
    }
  }
  members.append({name, bytes});
  return members;
}

PackageMembers WithoutMember(PackageMembers members, const QString& name) {
  // Removes every member of that name, duplicates included.
  members.removeIf([&](const auto& member) { return member.first == name; });
  return members;
}

QByteArray EditDefinition(const QByteArray& xml, const DefinitionEdit& edit) {
  pugi::xml_document document;
  // A parse failure is only an expectation, so the edit may then get null nodes.
  EXPECT_TRUE(document.load_buffer(xml.constData(), static_cast<size_t>(xml.size())));
  pugi::xml_node serverLu = document.document_element().child("g2_server_lu");
  pugi::xml_node features = document.document_element().child("g2_lu_f_lu");
  EXPECT_TRUE(serverLu && features);
  edit(serverLu, features);
  std::ostringstream out;
  // Saves with two-space indentation, so even an edit that changes nothing can return bytes that
  // differ from the input.
  document.save(out, "  ");
  return QByteArray::fromStdString(out.str());
}

PackageMembers SampleWithDefinition(const DefinitionEdit& edit) {
  const QString name = QStringLiteral("definition.xml");
  // WithMember's by-value parameter copies the shared sample, so SampleMembers itself never
  // changes.
  return WithMember(SampleMembers(), name, EditDefinition(Member(SampleMembers(), name), edit));
}

DefinitionEdit SetField(const char* tag, const char* text) {
  // Captures the raw pointers, so both strings must outlive the returned function; string literals
  // do.
  return [tag, text](pugi::xml_node serverLu, pugi::xml_node) {
    pugi::xml_node element = serverLu.child(tag);
    // ASSERT_TRUE returns only from this lambda, so any further edits of the caller still run.
    ASSERT_TRUE(element) << tag;
    // An element written empty has no text node yet: text() adds one.
    element.text().set(text);
  };
}

}  // namespace qor::test
