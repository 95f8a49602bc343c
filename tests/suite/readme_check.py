#!/usr/bin/env python3
"""The README's program names, folders and commands against what the tree really has.

    readme_check.py SOURCE_DIR BUILD_DIR

Installs the build into a temporary prefix (as the README tells a player to) and checks: the two
commands are scripts/play and scripts/test; every script, install-deps set and source path the
README names exists; every program of its list is built at the place it gives and installed into
the prefix's bin folder, and no installed program is missing from the list; the library, the
installed sample folder and the game-folder files it names are there; the opener it names is the
one the code starts.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

source, build = sys.argv[1], sys.argv[2]
failures = []


def fail(message):
    failures.append(message)


readme = open(os.path.join(source, 'README.md'), encoding='utf-8').read()
ticked = re.findall(r'`([^`\n]+)`', readme)

# The two commands: the first code block under the heading holds exactly scripts/play and
# scripts/test, each an executable script of the tree.
section = readme.split('## Two commands', 1)
if len(section) < 2:
    fail('no "Two commands" section')
else:
    block = [line.strip() for line in section[1].split('\n\n', 2)[1].splitlines() if line.startswith('    ')]
    commands = [line.split('#')[0].split()[0] for line in block if line]
    if commands != ['scripts/play', 'scripts/test']:
        fail('the two commands are %s, not scripts/play and scripts/test' % commands)
    for c in commands:
        if not os.access(os.path.join(source, c), os.X_OK):
            fail('%s is not an executable script' % c)

# Scripts, and the package sets of scripts/install-deps.
for name in set(re.findall(r'scripts/([\w.-]+)', readme)):
    if not os.path.exists(os.path.join(source, 'scripts', name)):
        fail('scripts/%s does not exist' % name)
install_deps = open(os.path.join(source, 'scripts', 'install-deps')).read()
sets = set(re.findall(r'^(\w+)\) pkgs=', install_deps, re.M))
for name in re.findall(r'scripts/install-deps (\w+)', readme):
    if name not in sets:
        fail('scripts/install-deps has no set "%s" (it has %s)' % (name, sorted(sets)))
for name in re.findall(r'`scripts/install-deps play` or `(\w+)`', readme):
    if name not in sets:
        fail('scripts/install-deps has no set "%s"' % name)
for package in re.findall(r'package `([\w.+-]+)`', readme):
    if not re.search(r'^\s*(.*\s)?%s(\s|$)' % re.escape(package), install_deps, re.M):
        fail('the README names the package %s, which scripts/install-deps does not install' % package)

# The programs: "- `NAME`, what it is...: `PLACE/NAME`" in the list.
programs = {}
program_lines = {}
for m in re.finditer(r'^- `(\w+)`, (?:(?!^- ).)*?`([\w/]+/\1)`[;.]', readme, re.M | re.S):
    programs[m.group(1)] = m.group(2)
    program_lines[m.group(1)] = m.group(0)
if len(programs) < 2:
    fail('the program list was not found')
for name, place in programs.items():
    if not os.access(os.path.join(build, place), os.X_OK):
        fail('%s is not built at %s' % (name, place))

# Paths of the source tree that the README names.
roots = ('game/', 'tools/', 'platform/', 'testkit/', 'tests/', 'sampledata/', 'scripts/', 'bench/')
for token in set(ticked):
    path = token.split()[0].rstrip('/')
    if not path.startswith(roots) or path in programs.values():
        continue
    # A placeholder (NAME, PLACE) stands for any name: the folder before it must exist.
    parts = path.split('/')
    for i, part in enumerate(parts):
        if part.isupper():
            path = '/'.join(parts[:i])
            break
    if not os.path.exists(os.path.join(source, path)):
        fail('the README names %s, which the tree does not hold' % token)

# The build folders of the two commands.
play = open(os.path.join(source, 'scripts', 'play')).read()
test = open(os.path.join(source, 'scripts', 'test')).read()
if '`build/release/gamefolder`' in readme and 'build/release' not in play:
    fail('scripts/play does not build into build/release')
if '`build/test/gamefolder`' in readme and 'build/test' not in test:
    fail('scripts/test does not build into build/test')

# The desktop opener that the folder, file and web buttons need is named, as the code starts it.
files = open(os.path.join(source, 'platform', 'winsys', 'files.cpp')).read()
for opener in set(re.findall(r'StartProgram\("([\w-]+)"', files)):
    if '`%s`' % opener not in readme:
        fail('the README does not name the desktop opener %s' % opener)

# Nothing is run inside the installed sample folder, which a player keeps pristine and copies.
for command in re.findall(r'cd [^\n`&]*share/vasktrv/gamefolder', readme):
    fail('the README runs a program inside the installed sample folder: ' + command)

# The install tree.
prefix = tempfile.mkdtemp(prefix='readme_check_')
try:
    done = subprocess.run(['cmake', '--install', build, '--prefix', prefix], capture_output=True, text=True)
    if done.returncode != 0:
        fail('cmake --install failed: ' + done.stderr[-2000:])
    else:
        installed = set(os.listdir(os.path.join(prefix, 'bin')))
        for name in programs:
            if name not in installed:
                fail('%s is not installed into bin' % name)
        for name in installed - set(programs):
            fail('bin/%s is installed but not in the README\'s list' % name)
        if '`libscreenkit.so`' in readme:
            libs = [d for d in os.listdir(prefix) if d.startswith('lib')]
            if not any(os.path.exists(os.path.join(prefix, d, 'libscreenkit.so')) for d in libs):
                fail('libscreenkit.so is not installed')
        sample = os.path.join(prefix, 'share', 'vasktrv', 'gamefolder')
        if 'share/vasktrv/gamefolder' in readme and not os.path.isdir(sample):
            fail('the sample folder is not installed at share/vasktrv/gamefolder')
        # Files of the game folder that the README names, and the OOB editor's folder, which holds
        # its settings file and no program.
        for relative in ('game data/VASKGAME.INI', 'oobsmith/OSTRV.ini'):
            if '`%s`' % relative in readme or relative.split('/')[-1] in readme:
                if not os.path.isfile(os.path.join(sample, relative)):
                    fail('the sample folder holds no %s' % relative)
        # A folder of the game folder that a program's line names holds the files the line names
        # there, or else the program itself.
        for name, line in program_lines.items():
            for folder in re.findall(r"game folder's `([\w ]+)` folder", line):
                named = [t for t in re.findall(r'`([^`/]+\.\w+)`', line)]
                for f in named or [name]:
                    if not os.path.exists(os.path.join(sample, folder, f)):
                        fail('the README places %s in the game folder\'s %s folder, which holds no such file'
                             % (f, folder))
        oobsmith = os.path.join(sample, 'oobsmith')
        for f in os.listdir(oobsmith) if os.path.isdir(oobsmith) else []:
            if os.access(os.path.join(oobsmith, f), os.X_OK) and os.path.isfile(os.path.join(oobsmith, f)):
                fail('oobsmith/%s in the sample folder is a program' % f)
finally:
    shutil.rmtree(prefix, ignore_errors=True)

for f in failures:
    print('readme_check: ' + f, file=sys.stderr)
sys.exit(1 if failures else 0)
