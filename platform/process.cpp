/*
 * Starts a program through two forks: the middle child exits at once and is reaped here, while the
 * grandchild opens its own session, takes /dev/null as its input and calls exec. A close-on-exec
 * pipe carries the outcome back, so the caller waits until exec has succeeded or failed, not until
 * the program ends.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace yume {

namespace {

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void reportAndExit(int fd, int code) {
    // Saved first, because write may change errno.
    int err = errno;
    ssize_t ignored = ::write(fd, &err, sizeof err);
    (void)ignored;
    ::_exit(code);
}

} // namespace

bool launchDetached(const std::vector<std::string>& argv, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (argv.empty() || argv.front().empty()) return fail("no program given");

    // Built before forking: the child must not allocate.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the text of argv, which outlives both forks.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    // The grandchild writes errno here if exec fails; a successful exec closes it unwritten.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return fail(std::strerror(errno));

    pid_t child = ::fork();
    if (child < 0) {
        // Saved before the closes, which may overwrite errno.
        int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        return fail(std::strerror(err));
    }
    if (child == 0) {
        ::close(report[0]);
        pid_t grandchild = ::fork();
        if (grandchild < 0) reportAndExit(report[1], 1);
        if (grandchild > 0) ::_exit(0);
        ::setsid();
        int devnull = ::open("/dev/null", O_RDONLY);
        if (devnull >= 0) ::dup2(devnull, STDIN_FILENO);
        ::execvp(args[0], args.data());
        reportAndExit(report[1], 127);
    }

    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // This process has closed its write end by now; otherwise the read would never reach end of
    // file after a successful exec. End of file gives 0 bytes, and a full int is the errno of a
    // failed step.
    int childErrno = 0;
    ssize_t got;
    while ((got = ::read(report[0], &childErrno, sizeof childErrno)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof childErrno)) return fail(std::strerror(childErrno));
    return true;
}

} // namespace yume
