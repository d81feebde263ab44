/*
 * Answers requests for keys, certificates, digests and signatures by running command-line tools in
 * one scratch folder. Run writes its input to "in", runs a shell command beside it and returns
 * what the command left in "out"; the functions below differ mainly in the command they build.
 * Keys stay in the folder as .key and .crt pairs, and Existing makes a missing pair before its
 * name goes into a command. The names in, out and log are shared, so two runs must not overlap.
 */
#include "nvram/tests/signing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/harness/scratch_folder.h"

namespace signing {
namespace {

std::filesystem::path PathOf(const std::string& file) {
  // Static, so keys made for one test are found by later ones in the same process.
  static const ScratchFolder folder;
  return folder.Path / file;
}

Bytes Read(const std::string& file) {
  std::ifstream stream(PathOf(file), std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), {}};
}

// Runs a command that reads the file "in" and writes the file "out".
Bytes Run(const std::string& command, const Bytes& input = {}) {
  // The temporary stream is closed at the end of this statement, so the command sees the whole
  // input.
  std::ofstream(PathOf("in"), std::ios::binary) << std::string(input.begin(), input.end());
  // The parentheses send the output of a whole chain or pipe to the log, not just that of its last
  // command.
  const int status = std::system(("cd '" + PathOf(".").string() + "' && (" + command + ") >log 2>&1").c_str());
  const Bytes log = Read("log");
  EXPECT_EQ(status, 0) << command << "\n" << std::string(log.begin(), log.end());
  return Read("out");
}

// The name of its files, without their ending.
const std::string& Existing(const std::string& key) {
  if (!std::filesystem::exists(PathOf(key + ".crt"))) MakeKey(key, "-newkey rsa:2048");
  return key;
}

std::string GuidText(const EFI_GUID& guid) {
  // 32 hex digits, 4 dashes and the terminator.
  char text[37];
  const uint8_t* tail = guid.Data4;
  std::snprintf(text, sizeof(text), "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1, guid.Data2,
                guid.Data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
  return text;
}

}  // namespace

void MakeKey(const std::string& key, const std::string& options) {
  Run("openssl req -x509 -nodes -subj /CN=" + key + " -keyout " + key + ".key -out " + key + ".crt " + options);
}

Bytes Certificate(const std::string& key) {
  return Run("openssl x509 -outform DER -out out -in " + Existing(key) + ".crt");
}

Bytes CertificateList(const std::string& key) { return Run("cert-to-efi-sig-list " + Existing(key) + ".crt out"); }

Bytes Modulus(const std::string& key) {
  // openssl prints "Modulus=" and hex digits; cut keeps the digits and basenc turns them into
  // bytes, 256 of them for an RSA-2048 key.
  return Run("openssl x509 -noout -modulus -in " + Existing(key) + ".crt | cut -d= -f2 | basenc --base16 -d >out");
}

Bytes Sha256(const Bytes& data) { return Run("openssl dgst -sha256 -binary -out out in", data); }

Bytes RawSignature(const std::string& key, const Bytes& data) {
  return Run("openssl dgst -sha256 -sign " + Existing(key) + ".key -out out in", data);
}

Bytes Sign(const Update& update) {
  // Making a key goes through Run and overwrites "in", so it must be finished before the payload
  // is written there.
  const std::string& key = Existing(update.Key);
  const auto tool = [&](const std::string& options, const std::string& output) {
    return "sign-efi-sig-list " + options + (update.Append ? " -a" : "") + " -g " + GuidText(update.Guid) +
           " -t '2026-01-" + std::to_string(update.Day) + " 12:00:00' " + update.Name + " in " + output;
  };
  if (update.Digest.empty()) return Run(tool("-k " + key + ".key -c " + key + ".crt", "out"), update.Payload);
  // The tool writes out the bytes to be signed, openssl signs them, and the tool joins that
  // signature to the payload. Both tool calls need the same name, GUID, time and append flag, or
  // the signature would cover other bytes.
  return Run(tool("-o", "bundle") + " && openssl smime -sign -binary -in bundle -outform DER -out signature -md " +
                 update.Digest + " -inkey " + key + ".key -signer " + key + ".crt && " + tool("-i signature", "out"),
             update.Payload);
}

}  // namespace signing
