#!/usr/bin/env bash
# tsytool's bash completion as bash-completion runs it: commands, a command's
# options, the words of an option's list, and the next test of a comma list.
set -u
completion=$1
source /usr/share/bash-completion/bash_completion
source "$completion"
fail=0
complete_line() {  # complete_line EXPECTED WORD... (the last word is being completed)
  local want=$1; shift
  COMP_WORDS=(tsytool "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _tsytool tsytool "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  if [ "$got" != "$want" ]; then
    echo "FAIL tsytool $*: got '$got', wanted '$want'"
    fail=1
  fi
}
complete_line "autohint autokern autometrics autoname " au
complete_line "--hinting-limit --hinting-range-max --hinting-range-min " autohint a.ttf b.ttf --hinting
complete_line "--fix " validate font.ttf --fi
complete_line "--smooth " trace a.ttf 3 i.png b.ttf --sm
complete_line "none smooth super " trace a.ttf 3 i.png b.ttf --smooth ""
complete_line "glyphs " print a.ttf b.pdf --what gl
complete_line "Bold Bold\\ Italic " autoname a.ttf b.ttf --style B
complete_line "duplicate-components,small-contours " validate a.ttf --only duplicate-components,sm
complete_line "--help --json " info a.ttf -
exit $fail
