#!/usr/bin/python3
"""Reads the folder action entries back the way the file managers do.

exec FILE GROUP FOLDER
    GLib's key-file reader gets Exec= from GROUP, the field codes are expanded
    as GLib's launcher expands them (%f/%F: the folder, shell-quoted; %%: %),
    and GLib's shell parser splits the result. Prints the argv, each item
    followed by a NUL byte.
thunar FILE ID FOLDER
    Takes the command of the uca.xml action with that unique id, expands it as
    Thunar does (%f: the folder, shell-quoted; %%: %) and runs it with sh -c.
"""
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

from gi.repository import GLib


def expand(command, folder, codes):
    out = []
    i = 0
    while i < len(command):
        c = command[i]
        if c == '%' and i + 1 < len(command):
            code = command[i + 1]
            i += 2
            if code in codes:
                out.append(GLib.shell_quote(folder))
            elif code == '%':
                out.append('%')
            continue
        out.append(c)
        i += 1
    return ''.join(out)


def main():
    mode, path, name, folder = sys.argv[1:5]
    if mode == 'exec':
        keyfile = GLib.KeyFile()
        keyfile.load_from_file(path, GLib.KeyFileFlags.NONE)
        command = keyfile.get_string(name, 'Exec')
        ok, argv = GLib.shell_parse_argv(expand(command, folder, 'fF'))
        if not ok:
            return 1
        sys.stdout.buffer.write(b''.join(os_bytes(a) + b'\0' for a in argv))
        return 0
    if mode == 'thunar':
        root = ElementTree.parse(path).getroot()
        for action in root.findall('action'):
            if (action.findtext('unique-id') or '').strip() == name:
                command = expand(action.findtext('command') or '', folder, 'f')
                return subprocess.run(['/bin/sh', '-c', command]).returncode
        print('no action ' + name, file=sys.stderr)
        return 1
    return 2


def os_bytes(text):
    return text.encode('utf-8', 'surrogateescape')


if __name__ == '__main__':
    sys.exit(main())
