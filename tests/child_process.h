// Running part of a test in a forked child: as another user, or with a
// deadline, so that a test of something that may block ends either way.
#pragma once
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

// Exit statuses of run_in_child besides the body's own.
constexpr int CHILD_STILL_PRIVILEGED = 97;  // could not become "nobody"
constexpr int CHILD_HUNG = 999;             // killed at the deadline

// Runs body in a forked child and gives its exit status (128 + the signal
// when it was killed by one). With unprivileged, the child runs as "nobody"
// when the tests run as root, so that permission bits stop it the way they
// stop a user. A child still running after deadline_ms is killed: CHILD_HUNG.
inline int run_in_child(bool unprivileged, const std::function<int()>& body,
                        int deadline_ms = 60'000)
{
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        if (unprivileged && geteuid() == 0) {
            const passwd* pw = getpwnam("nobody");
            uid_t uid = pw ? pw->pw_uid : 65534;
            gid_t gid = pw ? pw->pw_gid : 65534;
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
                _exit(CHILD_STILL_PRIVILEGED);
        }
        _exit(body());
    }
    int status = 0;
    for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; waited += 5) {
        if (waited >= deadline_ms) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return CHILD_HUNG;
        }
        usleep(5'000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
