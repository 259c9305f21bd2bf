/*
 * Tests machine_identity_from against shared vectors, using a fake host-name lookup that counts
 * its calls, and adds direct cases for invalid bytes, case and the real environment. The same file
 * checks user_data_root against shared vectors for XDG_DATA_HOME and HOME.
 */
#include "activity/machine_identity.h"

#include <gtest/gtest.h>

#include "activity/activity_test_support.h"
#include "activity/unicode_text.h"
#include "platform/hostname.h"
#include "platform/paths.h"

namespace zelvaro::activity {
namespace {

std::optional<std::string> text_or_none(const json& row, const char* key) {
  auto it = row.find(key);
  // A missing or null key stands for an unset variable or a failed lookup.
  if (it == row.end() || it->is_null()) return std::nullopt;
  return it->get<std::string>();
}

TEST(MachineIdentity, SharedVectors) {
  json rows = testing::read_vectors("machine-identity.json");
  ASSERT_FALSE(rows.empty());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const json& row = rows[i];
    auto system = text_or_none(row, "hostname");
    int lookups = 0;
    // The counter proves that a non-blank COMPUTERNAME never triggers the lookup.
    std::string got = machine_identity_from(text_or_none(row, "COMPUTERNAME"), text_or_none(row, "HOSTNAME"), [&] {
      ++lookups;
      return system;
    });
    EXPECT_EQ(got, row["expected"].get<std::string>()) << "row " << i << ": " << row.dump();
    if (auto c = text_or_none(row, "COMPUTERNAME"); c && !trim_white_space(*c).empty()) {
      EXPECT_EQ(lookups, 0) << "row " << i << ": the host name is looked up only for a blank value";
    }
  }
}

TEST(MachineIdentity, InvalidUtf8CountsAsUnsetAndCaseIsKept) {
  auto none = [] { return std::optional<std::string>(); };
  EXPECT_EQ(machine_identity_from(std::string("\xff\xfe"), std::string("box-2"), none), "box-2");
  EXPECT_EQ(machine_identity_from(std::string("\xff"), std::nullopt, [] { return std::optional<std::string>("h\xffx"); }),
            "h-x");
  // Case is kept, so "Laptop" and "laptop" are different machines.
  EXPECT_NE(machine_identity_from(std::string("Laptop"), std::nullopt, none),
            machine_identity_from(std::string("laptop"), std::nullopt, none));
}

TEST(MachineIdentity, ReadsTheEnvironment) {
  testing::EnvOverrides env;
  env.set("COMPUTERNAME", "WS-01");
  env.set("HOSTNAME", "other");
  EXPECT_EQ(machine_identity(), "WS-01");
  env.set("COMPUTERNAME", std::nullopt);
  EXPECT_EQ(machine_identity(), "other");
  // With both variables unset, the real lookup decides the result; since host names differ between
  // computers, the expected value is computed the same way and only checked to be non-empty.
  env.set("HOSTNAME", std::nullopt);
  auto expected = machine_identity_from(std::nullopt, std::nullopt, system_host_name);
  EXPECT_EQ(machine_identity(), expected);
  EXPECT_FALSE(expected.empty());
}

TEST(AppDataRoot, SharedVectors) {
  json rows = testing::read_vectors("app-data-dir.json");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const json& row = rows[i];
    testing::EnvOverrides env;
    env.set("XDG_DATA_HOME", text_or_none(row, "XDG_DATA_HOME"));
    env.set("HOME", text_or_none(row, "HOME"));
    auto base = user_data_root();
    if (row["expected"].is_null()) {
      EXPECT_FALSE(base.has_value()) << "row " << i << ": " << row.dump();
    } else {
      ASSERT_TRUE(base.has_value()) << "row " << i << ": " << row.dump();
      // The data folder name is joined to the root and normalized, so separators and dot parts in
      // the inputs do not affect the comparison.
      EXPECT_EQ((*base / "com.orbanet.zelvaro").lexically_normal().string(), row["expected"].get<std::string>())
          << "row " << i;
    }
  }
}

}  // namespace
}  // namespace zelvaro::activity
