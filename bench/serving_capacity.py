#!/usr/bin/env python3
"""How many readers one machine serves: a real sshd on 127.0.0.1 runs career-reader --secure
for every login, as docs/serving.md sets it up, and 10, 100 and 300 ssh clients (each in a
terminal of its own) connect at once. With every reader idle at the main menu it measures the
memory of each session (the program, and sshd's own processes for the session) and the CPU
they use while idle; then every reader presses keys at once, round after round, and it
measures the time from each key to the first byte of the screen's answer.

    bench/serving_capacity.py [--user NAME] [BUILD_DIR [LEVELS...]]
                                        (defaults: the running user, build, 10 100 300)

Run as root. Readers log in as NAME, which should be a dedicated account with a login shell
as docs/serving.md has it: sshd keeps one process more per session for any account but root.
Prints one table; nothing is asserted.
"""

import fcntl
import os
import re
import pty
import pwd
import selectors
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLE = os.path.join(ROOT, "examples", "sample")
SSHD = "/usr/sbin/sshd"
SSH = "/usr/bin/ssh"
CONNECT_WAVE = 25  # logins started together; MaxStartups lets far more in
IDLE_SECONDS = 10
KEY_ROUNDS = 20
DEADLINE = 60

# The last word of the notice; the terminal library skips cells that did not change, so a
# text that replaces a similar one (the menu over the notice) is not found by its bytes.
NOTICE_PROMPT = b"continue..."
# So the main menu is taken to be up once the program has answered the notice's key and then
# been quiet this long: it draws nothing while it waits for a key.
MENU_QUIET = 0.5
DOWN, UP = b"\x1b[B", b"\x1b[A"
CONTROL_SEQUENCE = re.compile(rb"\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b[()][0-9A-Za-z]")


def shows(output, text):
    """Whether the text was written, whatever colour or mode changes came between its bytes."""
    return text in CONTROL_SEQUENCE.sub(b"", bytes(output))


def free_port():
    import socket

    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run_quietly(*command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Server:
    def __init__(self, program, directory):
        self.dir = directory
        os.chmod(directory, 0o755)  # the readers' account runs the session script in it
        os.makedirs("/run/sshd", exist_ok=True)
        for key in ("host_key", "client_key"):
            run_quietly("ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", self.path(key))
        with open(self.path("client_key.pub")) as src, open(self.path("authorized_keys"), "w") as dst:
            dst.write(src.read())
        self.port = free_port()
        with open(self.path("host_key.pub")) as f:
            kind, key = f.read().split()[:2]
        with open(self.path("known_hosts"), "w") as f:
            f.write(f"[127.0.0.1]:{self.port} {kind} {key}\n")
        session = self.path("session")
        with open(session, "w") as f:
            f.write(f"#!/bin/sh\ncd '{SAMPLE}' && exec '{program}' --secure\n")
        os.chmod(session, 0o755)
        with open(self.path("sshd_config"), "w") as f:
            f.write(
                "\n".join(
                    [
                        "ListenAddress 127.0.0.1",
                        f"Port {self.port}",
                        f"HostKey {self.path('host_key')}",
                        "PidFile none",
                        f"AuthorizedKeysFile {self.path('authorized_keys')}",
                        "StrictModes no",
                        "UsePAM no",
                        "PasswordAuthentication no",
                        "KbdInteractiveAuthentication no",
                        "PermitRootLogin prohibit-password",
                        "PermitTTY yes",
                        "DisableForwarding yes",
                        "PermitUserEnvironment no",
                        "ClientAliveInterval 60",
                        "MaxStartups 200:30:1000",
                        "PerSourceMaxStartups none",
                        "LogLevel ERROR",
                        f"ForceCommand {session}",
                        "",
                    ]
                )
            )
        self.log = open(self.path("sshd.log"), "wb")
        self.process = subprocess.Popen(
            [SSHD, "-D", "-e", "-f", self.path("sshd_config")],
            stdin=subprocess.DEVNULL,
            stdout=self.log,
            stderr=self.log,
            start_new_session=True,
        )
        import socket

        for _ in range(1000):
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.01)
        raise SystemExit("sshd did not start: " + open(self.path("sshd.log")).read())

    def path(self, name):
        return os.path.join(self.dir, name)

    def client_command(self, user):
        return [SSH, "-F", "/dev/null", "-tt", "-o", "BatchMode=yes", "-o", "StrictHostKeyChecking=yes",
                "-o", f"UserKnownHostsFile={self.path('known_hosts')}", "-o", "LogLevel=ERROR",
                "-i", self.path("client_key"), "-p", str(self.port), f"{user}@127.0.0.1"]

    def stop(self):
        os.killpg(self.process.pid, signal.SIGTERM)
        self.process.wait()


class Reader:
    """One ssh client in a pseudo-terminal of 80 x 25."""

    def __init__(self, command):
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "HOME": os.environ.get("HOME", "/root")}
        self.process = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=slave, env=env,
                                        start_new_session=True, preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        os.set_blocking(self.master, False)
        self.output = bytearray()
        self.state = "connecting"
        self.sent_at = None
        self.last_output = 0.0
        self.latencies = []

    def close(self):
        try:
            self.process.send_signal(signal.SIGHUP)
        except ProcessLookupError:
            pass


def session_processes(server):
    """The program's processes, and the rest of each session's: sshd's two (all but the
    listener) and the login shell that runs the ForceCommand."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except (OSError, IndexError):
            pass
    program, sshd = [], []
    pending = list(children.get(server.process.pid, []))
    while pending:
        pid = pending.pop()
        pending.extend(children.get(pid, []))
        try:
            name = open(f"/proc/{pid}/comm").read().strip()
        except OSError:
            continue
        (program if name == "career-reader" else sshd).append(pid)
    return program, sshd


def memory_kib(pids):
    """Resident and proportional set sizes, the page tables added to the proportional one
    since the kernel keeps them for each process alone."""
    rss = pss = 0
    for pid in pids:
        try:
            for line in open(f"/proc/{pid}/status"):
                if line.startswith("VmPTE:"):
                    pss += int(line.split()[1])
            for line in open(f"/proc/{pid}/smaps_rollup"):
                if line.startswith("Rss:"):
                    rss += int(line.split()[1])
                elif line.startswith("Pss:"):
                    pss += int(line.split()[1])
        except OSError:
            pass
    return rss, pss


def cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except (OSError, IndexError):
            pass
    return total


def pump(selector, readers, until, deadline):
    """Reads what the sessions write until `until()` holds, answering the start-up notice."""
    end = time.monotonic() + deadline
    while not until():
        if time.monotonic() > end:
            stuck = [r for r in readers if r.state != "menu"]
            raise SystemExit(f"{len(stuck)} readers did not reach the main menu in {deadline} s; "
                             f"the first one shows {bytes(stuck[0].output[-300:])!r}")
        for key, _ in selector.select(0.05):
            reader = key.data
            try:
                data = os.read(reader.master, 65536)
            except (BlockingIOError, OSError):
                continue
            now = time.monotonic()
            if reader.sent_at is not None:
                reader.latencies.append(now - reader.sent_at)
                reader.sent_at = None
            reader.output += data
            reader.last_output = now
            if reader.state == "connecting" and shows(reader.output, NOTICE_PROMPT):
                reader.state = "notice"
                reader.output.clear()
                os.write(reader.master, b" ")
        now = time.monotonic()
        for reader in readers:
            if reader.state == "notice" and reader.output and now - reader.last_output > MENU_QUIET:
                reader.state = "menu"
            if len(reader.output) > 1 << 16:
                del reader.output[:-64]


def measure(server, user, count):
    selector = selectors.DefaultSelector()
    readers = []
    for start in range(0, count, CONNECT_WAVE):
        wave = [Reader(server.client_command(user)) for _ in range(min(CONNECT_WAVE, count - start))]
        for reader in wave:
            selector.register(reader.master, selectors.EVENT_READ, reader)
        readers.extend(wave)
        pump(selector, readers, lambda: all(r.state == "menu" for r in readers), DEADLINE)
    settle_end = time.monotonic() + 2
    pump(selector, readers, lambda: time.monotonic() > settle_end, DEADLINE)

    program, sshd = session_processes(server)
    if len(program) != count:
        raise SystemExit(f"{len(program)} programs run for {count} readers")
    program_rss, program_pss = memory_kib(program)
    sshd_rss, sshd_pss = memory_kib(sshd)
    ticks_before = cpu_ticks(program + sshd + [server.process.pid])
    idle_end = time.monotonic() + IDLE_SECONDS
    pump(selector, readers, lambda: time.monotonic() > idle_end, DEADLINE)
    idle_ticks = cpu_ticks(program + sshd + [server.process.pid]) - ticks_before
    idle_cpu = idle_ticks / os.sysconf("SC_CLK_TCK") / IDLE_SECONDS

    for round_number in range(KEY_ROUNDS):
        key = DOWN if round_number % 2 == 0 else UP
        for reader in readers:
            reader.sent_at = time.monotonic()
            os.write(reader.master, key)
        pump(selector, readers, lambda: all(r.sent_at is None for r in readers), DEADLINE)
        settle_end = time.monotonic() + 0.05
        pump(selector, readers, lambda: time.monotonic() > settle_end, DEADLINE)

    latencies = sorted(l for r in readers for l in r.latencies)
    for reader in readers:
        reader.close()
    for reader in readers:
        reader.process.wait()
        os.close(reader.master)
    end = time.monotonic() + DEADLINE
    while session_processes(server)[0] and time.monotonic() < end:
        time.sleep(0.1)
    return {
        "readers": count,
        "programs": len(program),
        "program_pss": program_pss / len(program),
        "program_rss": program_rss / len(program),
        "sshd_pss": sshd_pss / count,
        "sshd_rss": sshd_rss / count,
        "sshd_processes": len(sshd) / count,  # sshd twice, and the shell
        "idle_cpu": idle_cpu,
        "median_ms": statistics.median(latencies) * 1000,
        "p95_ms": latencies[int(len(latencies) * 0.95) - 1] * 1000,
        "max_ms": latencies[-1] * 1000,
    }


def main():
    args = sys.argv[1:]
    user = pwd.getpwuid(os.geteuid()).pw_name
    if args[:1] == ["--user"]:
        user, args = args[1], args[2:]
    build = args[0] if args else os.path.join(ROOT, "build")
    levels = [int(a) for a in args[1:]] or [10, 100, 300]
    program = os.path.abspath(os.path.join(build, "career-reader"))
    with tempfile.TemporaryDirectory() as directory:
        server = Server(program, directory)
        try:
            rows = [measure(server, user, level) for level in levels]
        finally:
            server.stop()
    print("readers  program PSS/RSS KiB  sshd+shell PSS/RSS KiB (procs)  per session PSS KiB  "
          "sessions/GiB  idle CPU  key latency median/p95/max ms")
    for r in rows:
        per_session = r["program_pss"] + r["sshd_pss"]
        print(f"{r['readers']:7d}  {r['program_pss']:7.0f}/{r['program_rss']:<7.0f}    "
              f"{r['sshd_pss']:6.0f}/{r['sshd_rss']:<6.0f} ({r['sshd_processes']:.0f})        "
              f"{per_session:8.0f}          {1048576 / per_session:7.0f}     {r['idle_cpu'] * 100:5.2f}%  "
              f"{r['median_ms']:6.1f}/{r['p95_ms']:.1f}/{r['max_ms']:.1f}")


if __name__ == "__main__":
    main()
