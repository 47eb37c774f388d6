#!/usr/bin/python3
"""The installed entries name the installed program, whatever the prefix.

Usage: check_install.py BUILD_DIR

Installs the build into a temporary prefix, and into a DESTDIR under a
second prefix, as a packager would. Every installed desktop entry, service
menu and action must name that installation's tsy4 (TryExec, Exec,
Dependencies); desktop-file-validate must pass the desktop entry. In the
temporary prefix the installed tsyshl-register then runs as a user would:
its own prefix by default, and --user in a scratch home, whose uca.xml
xmllint must pass.
"""
import os
import subprocess
import sys
import tempfile

from gi.repository import GLib

BUILD = sys.argv[1]
failures = []

ENTRY_GLOBS = [
    ("applications", ".desktop"),
    ("kio/servicemenus", ".desktop"),
    ("nemo/actions", ".nemo_action"),
    ("file-manager/actions", ".desktop"),
]


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(args, env=None):
    result = subprocess.run(args, capture_output=True, text=True, env=env)
    check(result.returncode == 0, f"{args}: exit {result.returncode}: {result.stdout}{result.stderr}")
    return result


def entry_files(share):
    found = []
    for folder, suffix in ENTRY_GLOBS:
        path = os.path.join(share, folder)
        if os.path.isdir(path):
            found += [os.path.join(path, f) for f in sorted(os.listdir(path)) if f.endswith(suffix)]
    return found


def check_entries(share, program, label):
    """Every program reference in every entry under share is program."""
    files = entry_files(share)
    check(len(files) == 4, f"{label}: expected 4 entry files under {share}, found {files}")
    for path in files:
        key_file = GLib.KeyFile()
        key_file.load_from_file(path, GLib.KeyFileFlags.NONE)
        seen = 0
        for group in key_file.get_groups()[0]:
            for key in key_file.get_keys(group)[0]:
                value = key_file.get_string(group, key)
                if key == "TryExec":
                    check(value == program, f"{label}: {path} [{group}] TryExec={value}")
                    seen += 1
                elif key == "Exec":
                    argv = GLib.shell_parse_argv(value)[1]
                    check(argv == [program, "%F"], f"{label}: {path} [{group}] Exec={value}")
                    seen += 1
                elif key == "Dependencies":
                    check(key_file.get_string_list(group, key) == [program],
                          f"{label}: {path} [{group}] Dependencies={value}")
                    seen += 1
        check(seen >= 1, f"{label}: {path} names no program")
        if path.endswith("applications/org.tessary.Tessary.desktop"):
            valid = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
            check(valid.returncode == 0, f"{label}: desktop-file-validate: {valid.stdout}{valid.stderr}")
    return files


def install(prefix, destdir=None):
    env = dict(os.environ)
    env.pop("DESTDIR", None)
    if destdir:
        env["DESTDIR"] = destdir
    run(["cmake", "--install", BUILD, "--prefix", prefix], env)


with tempfile.TemporaryDirectory() as scratch:
    # A plain install into a prefix of its own.
    prefix = os.path.join(scratch, "prefix with blank")
    install(prefix)
    program = os.path.join(prefix, "bin/tsy4")
    check(os.access(program, os.X_OK), f"{program} is not installed")
    share = os.path.join(prefix, "share")
    files = check_entries(share, program, "prefix")

    # The installed tsyshl-register works on the installation it belongs to.
    tool = os.path.join(prefix, "bin/tsyshl-register")
    run([tool, "--unregister"])
    left = [f for f in files if os.path.exists(f)]
    check(left == [], f"installed tsyshl-register --unregister left {left}")
    run([tool])
    check_entries(share, program, "prefix, registered again")

    # A user registers with the installed tool.
    home = os.path.join(scratch, "home")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CONFIG_DIRS="/etc/xdg")
    run([tool, "--user"], env)
    check_entries(os.path.join(home, "data"), program, "user")
    uca = os.path.join(home, "config/Thunar/uca.xml")
    lint = subprocess.run(["xmllint", "--noout", uca], capture_output=True, text=True)
    check(lint.returncode == 0, f"xmllint {uca}: {lint.stderr}")
    with open(uca, encoding="utf-8") as f:
        check(GLib.shell_quote(program) in f.read(), f"{uca} does not name {program}")

    # A packager's staged install: the files go under DESTDIR, the entries
    # name the program where it will be.
    destdir = os.path.join(scratch, "stage")
    install("/opt/tessary", destdir)
    staged = destdir + "/opt/tessary"
    check(os.access(staged + "/bin/tsy4", os.X_OK), "tsy4 is not staged under DESTDIR")
    check_entries(staged + "/share", "/opt/tessary/bin/tsy4", "DESTDIR")
    outside = [os.path.join(d, f) for d, _, fs in os.walk(destdir) for f in fs
               if not os.path.join(d, f).startswith(staged + "/")]
    check(outside == [], f"files outside the staged prefix: {outside[:5]}")

if failures:
    sys.exit(1)
print("installed entries: all checks passed")
