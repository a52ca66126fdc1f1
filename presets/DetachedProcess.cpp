#include "presets/DetachedProcess.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <csignal>
 #include <cstdlib>
 #include <fcntl.h>
 #include <string>
 #include <sys/stat.h>
 #include <sys/syscall.h>
 #include <sys/wait.h>
 #include <unistd.h>
 #include <vector>
#endif

namespace velmora
{

#if ! JUCE_WINDOWS
namespace
{
    // The program's file: the name itself when it holds a slash, else the
    // first executable regular file of that name in a PATH folder (empty
    // and relative PATH entries are skipped); empty when there is none.
    std::string findProgram (const juce::String& name)
    {
        const auto runnable = [] (const std::string& file)
        {
            struct stat info {};
            return ::stat (file.c_str(), &info) == 0 && S_ISREG (info.st_mode) && ::access (file.c_str(), X_OK) == 0;
        };

        if (name.containsChar ('/'))
            return runnable (name.toStdString()) ? name.toStdString() : std::string();

        const char* path = std::getenv ("PATH");
        for (const auto& folder : juce::StringArray::fromTokens (path != nullptr ? path : "", ":", ""))
        {
            if (! folder.startsWithChar ('/'))
                continue;
            const auto file = (folder.trimCharactersAtEnd ("/") + "/" + name).toStdString();
            if (runnable (file))
                return file;
        }
        return {};
    }

    // Every descriptor from 3 up closes when the program starts, so that it
    // holds none of the host's files, sockets or devices. Safe between fork
    // and exec.
    void closeOthersOnExec (long openMax) noexcept
    {
       #if defined (__linux__) && defined (SYS_close_range)
        constexpr unsigned int closeRangeCloexec = 1u << 2; // CLOSE_RANGE_CLOEXEC, Linux 5.11
        if (::syscall (SYS_close_range, 3u, ~0u, closeRangeCloexec) == 0)
            return;
       #endif
        for (int fd = 3; fd < openMax; ++fd)
            ::fcntl (fd, F_SETFD, FD_CLOEXEC);
    }

    // Sends errno through the report pipe. Safe between fork and exec.
    void report (int fd) noexcept
    {
        const int error = errno;
        [[maybe_unused]] const auto written = ::write (fd, &error, sizeof error);
    }
}
#endif

bool DetachedProcess::start (const juce::StringArray& arguments)
{
   #if JUCE_WINDOWS
    juce::ignoreUnused (arguments);
    return false;
   #else
    if (arguments.isEmpty())
        return false;

    const auto program = findProgram (arguments[0]);
    if (program.empty())
        return false;

    // Everything the children need is made here: after fork they call only
    // functions that are safe in a copy of a process with other threads.
    std::vector<std::string> texts;
    for (const auto& argument : arguments)
        texts.push_back (argument.toStdString());
    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back (text.data());
    argv.push_back (nullptr);

    const long openMax = juce::jlimit (256L, 1L << 20, ::sysconf (_SC_OPEN_MAX));
    const int devNull = ::open ("/dev/null", O_RDWR | O_CLOEXEC);

    // Closes without a word once the program runs (close-on-exec); a failed
    // fork or exec writes its errno into it first.
    int reportPipe[2];
    if (::pipe2 (reportPipe, O_CLOEXEC) != 0)
    {
        if (devNull >= 0)
            ::close (devNull);
        return false;
    }

    const pid_t child = ::fork();
    if (child == 0)
    {
        // A session of its own: the program keeps no terminal or process
        // group of the host's, and it is not this process's child.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
        {
            sigset_t none;
            sigemptyset (&none);
            ::sigprocmask (SIG_SETMASK, &none, nullptr);
            if (devNull >= 0)
                for (int fd = 0; fd < 3; ++fd)
                    ::dup2 (devNull, fd);
            closeOthersOnExec (openMax);
            ::execv (program.c_str(), argv.data());
            report (reportPipe[1]);
            ::_exit (127);
        }
        if (grandchild < 0)
            report (reportPipe[1]);
        ::_exit (grandchild < 0 ? 1 : 0);
    }

    ::close (reportPipe[1]);
    if (devNull >= 0)
        ::close (devNull);

    bool started = false;
    if (child > 0)
    {
        // The child ends as soon as it has forked.
        while (::waitpid (child, nullptr, 0) < 0 && errno == EINTR) {}

        int error = 0;
        ssize_t got;
        do
            got = ::read (reportPipe[0], &error, sizeof error);
        while (got < 0 && errno == EINTR);
        started = got == 0;
    }
    ::close (reportPipe[0]);
    return started;
   #endif
}

} // namespace velmora
