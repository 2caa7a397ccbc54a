# fish completion for hueforge: its options, the values they take, and file names.
# `make install` puts it where fish looks for vendor completions.

complete -c hueforge -s h -l help -d 'Show the help and end'
complete -c hueforge -s V -l version -d 'Show the version and end'
complete -c hueforge -l check -d 'Report what in each FILE is not read as written'
complete -c hueforge -l print -d 'Write the scheme to standard output as a save writes it'
complete -c hueforge -l contrast -d 'List the contrast ratio of each field, lowest first'
complete -c hueforge -l fix -d 'Write the scheme with every field made readable'
complete -c hueforge -l scheme -x -a 'built-in high-contrast amber green calm colour-safe' -d 'Start from a built-in scheme'
complete -c hueforge -l schemes -d 'List the built-in schemes'
complete -c hueforge -l render -x -a 'menu message editor area find boxes keys help all' -d 'Draw a screen to standard output'
complete -c hueforge -l rows -x -d 'The rows of the picture, 25 to 50'
complete -c hueforge -l format -x -a 'ansi ans html svg png' -d 'The format of the picture'
complete -c hueforge -l view -x -a 'protan deutan tritan achroma' -d 'A colour vision view'
complete -c hueforge -l palette -x -a 'vga terminal' -d 'The colours'
