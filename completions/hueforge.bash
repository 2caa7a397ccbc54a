# bash completion for hueforge: its options, the values they take, and file names.
# `make install` puts it where bash-completion looks for it; or source it from ~/.bashrc.

_hueforge() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  # --option=value: bash splits the word at the "=".
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  local words i
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == -- ]] && prev=--
  done
  case $prev in
    --render) words='menu message editor area find boxes keys help all' ;;
    --format) words='ansi ans html svg png' ;;
    --view) words='protan deutan tritan achroma' ;;
    --palette) words='vga terminal' ;;
    --scheme) words='built-in high-contrast amber green calm colour-safe' ;;
    --rows) return ;;
    *)
      if [[ $prev != -- && $cur == -* ]]; then
        words='-h --help -V --version --check --print --contrast --fix --scheme --schemes
               --render --rows --format --view --palette --'
      else
        local IFS=$'\n'
        compopt -o filenames 2> /dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        return
      fi
      ;;
  esac
  COMPREPLY=($(compgen -W "$words" -- "$cur"))
}
complete -F _hueforge hueforge
