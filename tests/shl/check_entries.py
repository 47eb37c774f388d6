#!/usr/bin/python3
"""tsyshl-register's files read by GLib as the file managers read them.

Usage: check_entries.py TSYSHL_REGISTER

For a plain program path and for one with blanks, quotes, '$' and a
backslash: every key file loads with GLib's key-file rules; Exec splits
into the program path and %F (each file its own argument, no shell);
TryExec names the program; desktop-file-validate accepts the desktop entry.
Then a user registration twice and the unregistration on Debian's default
Thunar uca.xml, read with an XML parser.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from gi.repository import GLib

TOOL = sys.argv[1]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(args, env=None):
    result = subprocess.run([TOOL] + args, capture_output=True, text=True, env=env)
    check(result.returncode == 0, f"{args}: exit {result.returncode}: {result.stderr}")
    return result


def load(path):
    key_file = GLib.KeyFile()
    key_file.load_from_file(path, GLib.KeyFileFlags.NONE)
    return key_file


def check_exec(label, command, program):
    argv = GLib.shell_parse_argv(command)[1]
    check(argv == [program, "%F"], f"{label}: Exec {command!r} splits into {argv}")


def check_prefix(program):
    with tempfile.TemporaryDirectory() as root:
        run(["--prefix", root, "--program", program])
        share = os.path.join(root, "share")

        desktop = os.path.join(share, "applications/org.tessary.Tessary.desktop")
        valid = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
        check(valid.returncode == 0, f"desktop-file-validate: {valid.stdout}{valid.stderr}")
        entry = load(desktop)
        check_exec("desktop entry", entry.get_string("Desktop Entry", "Exec"), program)
        check(entry.get_string("Desktop Entry", "TryExec") == program, "desktop entry TryExec")
        check("font/ttf" in entry.get_string_list("Desktop Entry", "MimeType"), "desktop entry MimeType")

        dolphin = load(os.path.join(share, "kio/servicemenus/tessary-open.desktop"))
        action = dolphin.get_string_list("Desktop Entry", "Actions")[0]
        group = "Desktop Action " + action
        check(dolphin.get_string(group, "Name") == "Open with the Tessary", "Dolphin Name")
        check_exec("Dolphin", dolphin.get_string(group, "Exec"), program)
        check(dolphin.get_string("Desktop Entry", "TryExec") == program, "Dolphin TryExec")

        nemo = load(os.path.join(share, "nemo/actions/tessary-open.nemo_action"))
        check(nemo.get_string("Nemo Action", "Name") == "Open with the Tessary", "Nemo Name")
        check_exec("Nemo", nemo.get_string("Nemo Action", "Exec"), program)
        check(nemo.get_string_list("Nemo Action", "Dependencies") == [program], "Nemo Dependencies")
        check(sorted(nemo.get_string_list("Nemo Action", "Extensions")) == ["otf", "ttc", "ttf", "woff", "woff2"], "Nemo Extensions")

        fma = load(os.path.join(share, "file-manager/actions/tessary-open.desktop"))
        check(fma.get_string("Desktop Entry", "Name") == "Open with the Tessary", "FileManager-Actions Name")
        check(fma.get_string("Desktop Entry", "TryExec") == program, "FileManager-Actions TryExec")
        profile = "X-Action-Profile " + fma.get_string_list("Desktop Entry", "Profiles")[0]
        check_exec("FileManager-Actions", fma.get_string(profile, "Exec"), program)
        check(fma.get_string_list(profile, "Basenames") == ["*.ttf", "*.otf", "*.ttc", "*.woff", "*.woff2"], "FileManager-Actions Basenames")

        run(["--prefix", root, "--unregister"])
        left = [os.path.join(d, f) for d, _, files in os.walk(root) for f in files]
        check(left == [], f"files left after unregistering: {left}")


def ours(uca_path):
    actions = ET.parse(uca_path).getroot().findall("action")
    return [a for a in actions if a.findtext("unique-id") == "tessary-open-with"], actions


def check_user_thunar(program):
    system = "/etc/xdg/Thunar/uca.xml"
    check(os.path.exists(system), f"{system} is missing (package thunar)")
    if not os.path.exists(system):
        return
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CONFIG_DIRS="/etc/xdg")
        uca = os.path.join(home, "config/Thunar/uca.xml")
        _, default_actions = ours(system)
        for _ in range(2):
            run(["--user", "--program", program], env)
            mine, actions = ours(uca)
            check(len(mine) == 1, f"ours present {len(mine)} times")
            check(len(actions) == len(default_actions) + 1, "the default actions stay")
        check(mine[0].findtext("name") == "Open with the Tessary", "Thunar name")
        check(GLib.shell_parse_argv(mine[0].findtext("command"))[1] == [program, "%F"], "Thunar command")
        run(["--user", "--unregister"], env)
        check(not os.path.exists(uca), "after unregistering no copy of the default uca.xml is left")


for program in ["/usr/bin/tsy4", "/opt/My Fonts/it's \"$HOME\" \\ `x`/tsy4"]:
    check_prefix(program)
    check_user_thunar(program)

if failures:
    sys.exit(1)
print("file-manager entries: all checks passed")
