// Disk and device faults injected into a conversion run through the stream
// layer's seam, answered in the critical-error dialog. Whatever the answer,
// the references written before the fault stay in the output as the engine
// writes them, an existing output keeps its content, and the run reports the
// failure in its results panel.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "settings/app_settings.h"
#include "shell/conversion_run.h"
#include "formats/readers.h"
#include "engine/run.h"
#include "platform/headless/headless.h"
#include "platform/text_stream.h"
#include "shell/critical_error_dialog.h"
#include "tests/support/work_dir.h"
#include "tests/support/ui_fixture.h"
#include "ui/input.h"

namespace {
constexpr int abortStatus = 3;
constexpr int references = 300;
// More script steps than the tagged reader has looks for Esc in a run.
constexpr int spareSteps = references + 20;
const std::string oldContent = "OLD CONTENT\r\n";
const char* const errorLine = "Error(s) encountered by Nuvoro.";

// --- the injected fault ------------------------------------------------------

// The nth call of a kind on a path ending in name fails, and so do the
// times - 1 calls after it; every other call runs.
struct InjectedFault {
  StreamCall call;
  const char* name;
  int error;
  int nth;
  int times;
};
InjectedFault fault;
int matchingCalls = 0;
int faultsGiven = 0;
size_t framesAtFault = 0;  // frames taken before the first injected fault

int injectFault(StreamCall call, const char* path) {
  size_t length = std::strlen(path);
  size_t nameLength = std::strlen(fault.name);
  if (call != fault.call || length < nameLength || std::strcmp(path + length - nameLength, fault.name) != 0)
    return 0;
  ++matchingCalls;
  if (matchingCalls < fault.nth || matchingCalls >= fault.nth + fault.times) return 0;
  if (faultsGiven++ == 0) framesAtFault = frames.size();
  return fault.error;
}

void injectAt(StreamCall call, const char* name, int error, int nth, int times = 1) {
  fault = {call, name, error, nth, times};
  matchingCalls = faultsGiven = 0;
  framesAtFault = 0;
  setStreamFaultHook(injectFault);
}

// --- where the fault strikes, and which ------------------------------------

enum class Where { OpenInput, Read, OpenOutput, Write };

struct Site {
  Where where;
  const char* label;
  StreamCall call;
  const char* name;
  int nth;  // the second read or write comes after a whole buffer went through
};

const Site sites[] = {
    {Where::OpenInput, "opening the input", StreamCall::Open, "in.txt", 1},
    {Where::Read, "reading", StreamCall::Read, "in.txt", 2},
    {Where::OpenOutput, "opening the output", StreamCall::Open, "out.txt", 1},
    {Where::Write, "writing", StreamCall::Write, "out.txt", 2},
};

bool writingSide(const Site& site) { return site.where == Where::OpenOutput || site.where == Where::Write; }

struct Failure {
  int error;
  const char* name;
  const char* onReading;  // the dialog's message; null where the fault cannot arise
  const char* onWriting;
};

const Failure failures[] = {
    {EROFS, "EROFS", nullptr, "Write protect"},
    {ENXIO, "ENXIO", "Drive not ready", "Drive not ready"},
    {ENODEV, "ENODEV", "Drive not ready", "Drive not ready"},
    {ENOMEDIUM, "ENOMEDIUM", "Drive not ready", "Drive not ready"},
    {EIO, "EIO", "Read fault", "Write fault"},
};

const char* messageOf(const Failure& failure, const Site& site) {
  return writingSide(site) ? failure.onWriting : failure.onReading;
}

// --- the downloads ---------------------------------------------------------

// A MEDLINE download whose references are long enough that a few hundred
// fill several stream buffers, in and out; the abstracts are read and dropped.
std::string medlineDownload() {
  std::string text;
  for (int i = 1; i <= references; ++i) {
    std::string n = std::to_string(i);
    text += "PMID- " + n + "\r\nTI  - Reading aloud at home and at school, study " + n + ":";
    for (int part = 0; part < 5; ++part) text += " a survey of young readers and their teachers";
    text += ".\r\nAU  - Smith JA\r\nAU  - Jones B\r\nAU  - Brown C " + n + "\r\n";
    for (int k = 0; k < 6; ++k) text += "MH  - Reading comprehension, topic " + std::to_string(k) + "\r\n";
    text += "SO  - J Read Res 1990 May;12(3):45-9.\r\nAB  - Children who are read to";
    for (int line = 0; line < 8; ++line)
      text += "\r\n      every day at home and at school learn to read earlier than the others";
    text += ".\r\n\r\n";
  }
  return text;
}

struct Download {
  const char* label;
  InputFormat input;
  OutputFormat output;
  const char* referenceEnd;  // what ends a reference, in the input and in the output
  std::string text;
};

std::string describe(const Download& download, const Site& site, const Failure& failure) {
  return std::string(download.label) + ", " + failure.name + " on " + site.label;
}

// --- the fixture -------------------------------------------------------------

class InjectedFaults : public UiTest {
 protected:
  WorkDir dir;
  Download downloads[2] = {
      {"MEDLINE", InputFormat::Medline, OutputFormat::Medline, "\r\n\r\n", ""},
      {"comma-delimited", InputFormat::CommaDelimited, OutputFormat::CommaDelimited, "\r\n", ""},
  };

  void SetUp() override {
    UiTest::SetUp();
    installCriticalErrorHandler(criticalErrorHandler);
    setDrawMainScreenHook(nullptr);
    appSettings.blankLineSeparated = 0;
    downloads[0].text = medlineDownload();
    use(downloads[0]);
    appSettings.outputFormat = OutputFormat::CommaDelimited;
    downloads[1].text = convertDirect(downloads[0].text);
  }
  void TearDown() override {
    setStreamFaultHook(nullptr);
    installCriticalErrorHandler(nullptr);
    EXPECT_FALSE(inputStream.isOpen());
    EXPECT_FALSE(outputStream.isOpen());
  }

  static void use(const Download& download) {
    appSettings.inputFormat = download.input;
    appSettings.outputFormat = download.output;
  }

  // What the engine writes for input, without faults and without the menus,
  // as the batch converter runs it.
  std::string convertDirect(const std::string& input) {
    dir.write("direct.in", input);
    openStream(inputStream, "direct.in", OpenMode::ReadExisting);
    openStream(outputStream, "direct.out", OpenMode::WriteCreateOrEmpty);
    convertInput({});
    inputStream.close();
    outputStream.close();
    return dir.read("direct.out");
  }

  // A fresh start for one case: the download as in.txt, the output missing,
  // or holding old content when the fault is in writing (F5 appends to it).
  void prepare(const Download& download, const Site& site) {
    UiTest::SetUp();
    std::filesystem::remove(dir.path("out.txt"));
    use(download);
    dir.write("in.txt", download.text);
    std::strcpy(appSettings.inputFileName, "in.txt");
    std::strcpy(appSettings.outputFileName, "out.txt");
    if (site.where == Where::Write) dir.write("out.txt", oldContent);
    inputStream.resetToEndOfFile();
    outputStream.resetToEndOfFile();
  }

  // The keys of one run around the dialog's answer: the blank-line question,
  // F5 for an existing output, snapshots that the reader's looks for Esc take
  // until the fault and the dialog then passes, the answer (and whatever
  // follows it), pointer moves for the looks after it, "Press any key".
  static void script(const Download& download, const Site& site, std::initializer_list<int> answers) {
    if (download.input == InputFormat::CommaDelimited) headlessKey('n');
    if (site.where == Where::Write) headlessKey(KeyF5);
    for (int i = 0; i < spareSteps; ++i) snapshot();
    for (int key : answers) headlessKey(key);
    for (int i = 0; i < spareSteps; ++i) headlessMouse(0, 1 + i % 2, 70);
    headlessKey('k');
  }

  static size_t countReferences(const std::string& output, const Download& download) {
    size_t n = 0;
    size_t length = std::strlen(download.referenceEnd);
    for (size_t at = output.find(download.referenceEnd); at != std::string::npos;
         at = output.find(download.referenceEnd, at + length))
      ++n;
    return n;
  }

  // The references wholly read before the nth read of the input, as the
  // engine writes them, and how many they are.
  std::string writtenBeforeReadFault(const Download& download, int nth, int& count) {
    size_t offset = static_cast<size_t>(nth - 1) * streamBufferSize;
    const std::string& text = download.text;
    size_t endLength = std::strlen(download.referenceEnd);
    size_t cut = text.rfind(download.referenceEnd, offset - endLength);
    // The fault must fall inside a reference, so that the one before it has
    // been closed and written: a tagged reference is closed by the first line
    // of the next.
    size_t closed =
        download.input == InputFormat::CommaDelimited ? cut + endLength : text.find("\r\n", cut + endLength);
    EXPECT_LT(closed, offset) << "the buffer ends at a reference boundary";
    std::string before = text.substr(0, cut + endLength);
    count = static_cast<int>(countReferences(before, download));
    return convertDirect(before);
  }

  std::string completeOutput(const Download& download) {
    use(download);
    std::string complete = convertDirect(download.text);
    // The second write must come in the middle of the run.
    EXPECT_GT(complete.size(), 2 * streamBufferSize) << download.label;
    return complete;
  }

  // One run of "Go" with the fault at the site, answered with the keys given.
  void runWithFault(const Download& download, const Site& site, int error, std::initializer_list<int> answers,
                    int times = 1) {
    prepare(download, site);
    script(download, site, answers);
    injectAt(site.call, site.name, error, site.nth, times);
    runConversion();
    setStreamFaultHook(nullptr);
    EXPECT_TRUE(headlessScriptDone()) << download.label << ", " << site.label;
  }

  // Every download with every fault at every site where the fault can arise;
  // complete is the download's output when nothing fails.
  template <typename Case>
  void forEachFault(Case runCase) {
    for (const Download& download : downloads) {
      std::string complete = completeOutput(download);
      for (const Site& site : sites) {
        for (const Failure& failure : failures) {
          if (!messageOf(failure, site)) continue;
          runCase(download, complete, site, failure, describe(download, site, failure));
        }
      }
    }
  }

  static std::string resultLine() {
    std::string text = headlessText(20, 5, 49);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  // The critical-error dialog as the first snapshot after the fault caught it.
  void expectDialog(const char* title, const std::string& message, const std::string& context) {
    ASSERT_GT(faultsGiven, 0) << context;
    ASSERT_GT(frames.size(), framesAtFault) << context << ": no snapshot of the dialog";
    const Frame& f = frames[framesAtFault];
    std::string shownTitle = f.text(10, 32, 31 + static_cast<int>(std::strlen(title)));
    EXPECT_EQ(shownTitle, title) << context;
    EXPECT_EQ(f.text(15, 23, 51), "Continue (ignore the problem)") << context;
    std::string shown = f.text(12, 20, 64);
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown.rfind(message, 0), 0u) << context << ": " << shown;
    if (message.find(" on drive '") != std::string::npos) {
      // The mount point of the work directory stands where the drive was.
      ASSERT_GE(shown.size(), message.size() + 2) << context << ": " << shown;
      std::string mount = shown.substr(message.size(), shown.size() - message.size() - 2);
      EXPECT_EQ(shown.substr(shown.size() - 2), "'.") << context;
      EXPECT_EQ(dir.path("in.txt").rfind(mount, 0), 0u) << context << ": " << mount;
    }
  }
};

// Outputs are large: a difference is told by its place, not printed whole.
::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected, first difference at byte " << at;
}

::testing::AssertionResult startsWith(const std::string& actual, const std::string& head) {
  if (actual.compare(0, head.size(), head) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the first " << head.size()
         << " bytes differ: " << sameBytes(actual.substr(0, head.size()), head).message();
}

TEST_F(InjectedFaults, ContinueFailsTheOperationAndKeepsWhatWasWrittenBefore) {
  forEachFault([&](const Download& download, const std::string& complete, const Site& site,
                   const Failure& failure, const std::string& context) {
    int finished = 0;
    std::string before =
        site.where == Where::Read ? writtenBeforeReadFault(download, site.nth, finished) : "";
    // An input that did not open counts as not found: F8 leaves that dialog.
    if (site.where == Where::OpenInput)
      runWithFault(download, site, failure.error, {'c', KeyF8});
    else
      runWithFault(download, site, failure.error, {'c'});
    EXPECT_EQ(faultsGiven, 1) << context;
    expectDialog(" Disk Error ", std::string(messageOf(failure, site)) + " on drive '", context);
    std::string output = dir.read("out.txt");
    switch (site.where) {
      case Where::OpenInput:
        // The output is never touched.
        EXPECT_EQ(resultLine(), "References read in from Input file = 0") << context;
        EXPECT_FALSE(dir.exists("out.txt")) << context;
        break;
      case Where::Read:
        // The input ends at the fault: what was read is written, the
        // reference in progress at most as far as it came.
        EXPECT_EQ(resultLine(), errorLine) << context;
        EXPECT_TRUE(startsWith(output, before)) << context << ": a reference read before the fault is lost";
        EXPECT_LE(countReferences(output, download), static_cast<size_t>(finished) + 1) << context;
        break;
      case Where::OpenOutput:
        EXPECT_EQ(resultLine(), errorLine) << context;
        EXPECT_FALSE(dir.exists("out.txt")) << context;
        break;
      case Where::Write:
        // The old content, then the buffers written before the refused one.
        EXPECT_EQ(resultLine(), errorLine) << context;
        EXPECT_TRUE(sameBytes(output, oldContent + complete.substr(0, (site.nth - 1) * streamBufferSize)))
            << context;
        break;
    }
    EXPECT_TRUE(sameBytes(dir.read("in.txt"), download.text)) << context;
  });
}

TEST_F(InjectedFaults, TryAgainAfterTheFaultIsGoneCompletesTheOutput) {
  forEachFault([&](const Download& download, const std::string& complete, const Site& site,
                   const Failure& failure, const std::string& context) {
    runWithFault(download, site, failure.error, {'t'});
    EXPECT_EQ(faultsGiven, 1) << context;
    expectDialog(" Disk Error ", std::string(messageOf(failure, site)) + " on drive '", context);
    EXPECT_EQ(resultLine(), "References read in from Input file = " + std::to_string(references)) << context;
    std::string expected = site.where == Where::Write ? oldContent + complete : complete;
    EXPECT_TRUE(sameBytes(dir.read("out.txt"), expected)) << context;
  });
}

TEST_F(InjectedFaults, TryAgainWhileTheFaultLastsAsksAgain) {
  const Download& download = downloads[0];
  const Site& writing = sites[3];
  std::string complete = completeOutput(download);
  const struct {
    int second;  // the answer in the second dialog
    const char* result;
    size_t written;
  } cases[] = {
      {'t', "References read in from Input file = 300", complete.size()},
      {'c', errorLine, streamBufferSize},
  };
  for (const auto& c : cases) {
    runWithFault(download, writing, EIO, {'t', c.second}, 2);
    EXPECT_EQ(faultsGiven, 2) << static_cast<char>(c.second);
    EXPECT_EQ(resultLine(), c.result);
    EXPECT_TRUE(sameBytes(dir.read("out.txt"), oldContent + complete.substr(0, c.written)));
  }
}

TEST_F(InjectedFaults, ExitEndsTheProgramAndKeepsWhatWasWrittenBefore) {
  forEachFault([&](const Download& download, const std::string& converted, const Site& site,
                   const Failure& failure, const std::string& context) {
    std::string complete = oldContent + converted;
    int finished = 0;
    std::string before =
        site.where == Where::Read ? writtenBeforeReadFault(download, site.nth, finished) : "";
    EXPECT_EXIT(runWithFault(download, site, failure.error, {'e'}), ::testing::ExitedWithCode(abortStatus),
                "")
        << context;
    setStreamFaultHook(nullptr);
    std::string output = dir.read("out.txt");
    switch (site.where) {
      case Where::OpenInput:
      case Where::OpenOutput:
        EXPECT_FALSE(dir.exists("out.txt")) << context;
        break;
      case Where::Read:
        // The references closed before the fault reach the file as the
        // program ends; the one in progress does not.
        EXPECT_TRUE(sameBytes(output, before)) << context;
        break;
      case Where::Write:
        EXPECT_TRUE(startsWith(output, complete.substr(0, oldContent.size() + streamBufferSize))) << context;
        EXPECT_TRUE(startsWith(complete, output)) << context << ": more than the references were written";
        break;
    }
    EXPECT_TRUE(sameBytes(dir.read("in.txt"), download.text)) << context;
  });
}

// A full disk is no critical error: the write fails, no dialog, and what was
// written before stays.
TEST_F(InjectedFaults, AFullDiskAfterSomeReferencesKeepsThemAndAsksNothing) {
  for (const Download& download : downloads) {
    std::string complete = completeOutput(download);
    runWithFault(download, sites[3], ENOSPC, {});
    EXPECT_EQ(faultsGiven, 1) << download.label;
    EXPECT_EQ(resultLine(), errorLine) << download.label;
    EXPECT_TRUE(sameBytes(dir.read("out.txt"), oldContent + complete.substr(0, streamBufferSize)))
        << download.label;
    for (const Frame& f : frames) ASSERT_NE(f.text(14, 20, 43), "Please choose an option:") << download.label;
  }
}

// A character device is no disk: a printer, or another device, by its name.
TEST_F(InjectedFaults, AFailingDeviceIsAPrinterOrHardwareError) {
  const struct {
    const char* name;
    const char* title;
  } devices[] = {{"lp0", " Printer Error "}, {"ttyS9", " Hardware Error "}};
  const Download& download = downloads[0];
  for (const auto& device : devices) {
    std::filesystem::create_symlink("/dev/null", dir.path(device.name));
    Site site = {Where::Write, device.name, StreamCall::Write, device.name, 1};
    prepare(download, site);
    std::strcpy(appSettings.outputFileName, device.name);
    headlessKey(KeyF6);  // the device exists
    for (int i = 0; i < spareSteps; ++i) snapshot();
    headlessKey('c');
    for (int i = 0; i < spareSteps; ++i) headlessMouse(0, 1 + i % 2, 70);
    headlessKey('k');
    injectAt(site.call, site.name, EIO, site.nth);
    runConversion();
    setStreamFaultHook(nullptr);
    EXPECT_TRUE(headlessScriptDone()) << device.name;
    expectDialog(device.title, "Hardware error writing to output device.", device.name);
    EXPECT_EQ(resultLine(), errorLine) << device.name;
  }
}
// A write that went out in part before the disk failed: after Exit, what
// is still buffered reaches the file as the program ends, but what had
// already gone out must not be written a second time.
rlimit sizeLimit;
int partWrittenThenFault(StreamCall call, const char* path) {
  size_t length = std::strlen(path);
  if (call != StreamCall::Write || length < 7 || std::strcmp(path + length - 7, "out.txt") != 0) return 0;
  if (++matchingCalls != 2) return 0;
  // The failing disk is the limit's last word: it is lifted for the writes at exit.
  sizeLimit.rlim_cur = sizeLimit.rlim_max;
  setrlimit(RLIMIT_FSIZE, &sizeLimit);
  return EIO;
}

TEST_F(InjectedFaults, ExitAfterAWriteThatWentOutInPartWritesNothingTwice) {
  const Download& download = downloads[0];
  const Site& writing = sites[3];
  std::string complete = oldContent + completeOutput(download);
  size_t limit = oldContent.size() + 1000;
  prepare(download, writing);
  script(download, writing, {'e'});
  EXPECT_EXIT(
      {
        // The file may grow to the limit, so the first write goes out in part.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &sizeLimit);
        sizeLimit.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &sizeLimit);
        matchingCalls = 0;
        setStreamFaultHook(partWrittenThenFault);
        runConversion();
      },
      ::testing::ExitedWithCode(abortStatus), "");
  std::string output = dir.read("out.txt");
  EXPECT_GT(output.size(), limit);
  EXPECT_TRUE(startsWith(complete, output)) << "bytes were written twice";
}
}  // namespace
