#!/usr/bin/perl
# check_package_list.pl SOURCE_DIR
# Every program that the project's shell scripts run (tests/, scripts/,
# bench/, .ci/; not the guest scripts, which run busybox in the VM) and that
# its CMake files look for with find_program comes from a package that
# installing scripts/packages.txt gives: a listed package, one of their
# dependencies, or one that Debian's smallest system has (Essential or
# Priority required). A program that is not installed here at all is named
# too. The commands are found by a reading of the scripts that is rough on
# purpose: a word at a command's place (line start, after | ; && || $( ! and
# the shell's keywords, after sudo, env, exec, timeout, xargs ...) and the
# argument of `command -v` and of need(). Prints what it found and exits 1
# on any program the list does not bring.
use strict;
use warnings;

my $root = shift @ARGV or die "usage: $0 SOURCE_DIR\n";
chdir $root or die "cannot enter $root: $!\n";

# The list, and everything it brings through Depends and Pre-Depends (the
# first of alternatives, as apt picks on a fresh system). Of a line of
# alternatives, each counts: only the one this release has is installed, and
# only installed packages bring dependencies.
my %listed;
open my $list, '<', 'scripts/packages.txt' or die "no scripts/packages.txt: $!\n";
while (<$list>) {
    next if /^\s*(#|$|\[)/;
    $listed{$_} = 1 for grep { length } split /[\s|]+/;
}
close $list;
my (%depends, %base);
for (`dpkg-query -W -f='\${Package}\\t\${Essential}\\t\${Priority}\\t\${Pre-Depends}, \${Depends}\\n'`) {
    chomp;
    my ($package, $essential, $priority, $deps) = split /\t/, $_, 4;
    $base{$package} = 1 if $essential eq 'yes' || $priority eq 'required';
    for my $dep (split /,/, $deps // '') {
        my ($first) = split /\|/, $dep;
        next unless defined $first && $first =~ /([a-z0-9][a-z0-9+.-]+)/;
        push @{$depends{$package}}, $1;
    }
}
my %brought;
my @queue = (keys %listed, keys %base);
while (defined(my $package = shift @queue)) {
    next if $brought{$package}++;
    push @queue, @{$depends{$package} // []};
}

# Commands of the shell scripts.
my @scripts = grep { !m{/guest/} } split /\n/,
    `find tests scripts bench .ci -type f \\( -name '*.sh' -o -path 'scripts/*' -o -path '.ci/*' \\) 2>/dev/null`;
sub is_shell_script {
    open my $f, '<', $_[0] or return 0;
    my $first = <$f> // '';
    my $second = <$f> // '';
    return $first =~ /^#!.*\b(ba)?sh\b/ || "$first$second" =~ /shellcheck shell=(ba)?sh/;
}
@scripts = grep { is_shell_script($_) } @scripts;
my %builtin = map { $_ => 1 } qw(
    alias bg bind break builtin caller case cd command compgen complete continue declare dirs disown do done
    echo elif else enable esac eval exec exit export false fc fg fi for function getopts hash help history if
    in jobs kill let local logout mapfile popd printf pushd pwd read readarray readonly return select set shift
    shopt source suspend test then time times trap true type typeset ulimit umask unalias unset until wait while
    [ [[ ]] ] { } ! . :);
my %prefix = map { $_ => 1 } qw(sudo env exec nice nohup xargs taskset timeout time command then do else elif
    if while until ! { -- -S -n);
my (%uses, %functions, %text);
for my $script (@scripts) {
    open my $f, '<', $script or die "$script: $!\n";
    $text{$script} = do { local $/; <$f> };
    close $f;
    $functions{$1} = 1 while $text{$script} =~ /^\s*(?:function\s+)?([A-Za-z_][\w-]*)\s*\(\)/mg;
}
# The $(...) inside a double-quoted string, which run commands; the rest is text.
sub substitutions {
    my ($string) = @_;
    my @commands = $string =~ /\$\(([^()]*)\)/g;
    return @commands ? 'ARG ; ' . join(' ; ', map {"\$( $_ )"} @commands) . ' ; ' : 'ARG';
}
for my $script (@scripts) {
    my $text = $text{$script};
    $text =~ s/<<-?\s*'?(\w+)'?\n.*?\n\s*\1\n/\n/sg;    # here-documents: another program's text
    $text =~ s/(^|[ \t])#[^\n]*//mg;                      # comments
    $uses{$1}{$script} = 1 while $text =~ /\b(?:command -v|need|type -P)\s+"?([\w.+-]+)/g;
    # Quoted strings, left to right: awk, sed and other programs' scripts in
    # single quotes, messages in double quotes.
    $text =~ s/'[^']*'|"((?:[^"\\\$]|\\.|\$\([^()]*\)|\$)*)"/defined $1 ? substitutions($1) : 'ARG'/sge;
    $text =~ s/\$\{[^{}]*\}/ARG/g;                        # parameter expansions
    $text =~ s/\$\w+/ARG/g;                               # plain parameter expansions
    $text =~ s/\$?\(\([^()]*(?:\([^()]*\)[^()]*)*\)\)/ ARG /g;    # arithmetic
    $text =~ s/\\\n/ /g;                                  # continued lines
    $text =~ s/\b\w+\+?=\([^()]*\)/ARG/g;                 # arrays
    for my $line (split /\n/, $text) {
        $line =~ s/(^|\bin\s|;;)\s*[^\s()]+\)(\s|$)/$1 /g;  # case patterns
        for my $part (split /\|\||&&|[|;()`&]|\$\(/, $line) {
            my @tokens = grep { length } split /\s+/, $part;
            shift @tokens while @tokens && $tokens[0] =~ /^\w+=/;       # VAR=value before the command
            while (@tokens && $prefix{$tokens[0]}) {
                my $word = shift @tokens;
                # env -u NAME: NAME is a variable, not a command.
                splice @tokens, 0, 2 while $word eq 'env' && @tokens >= 2 && $tokens[0] eq '-u';
                shift @tokens while @tokens && ($tokens[0] =~ /^-/ || $tokens[0] =~ /^\w+=/
                    || ($word =~ /^(timeout|taskset|nice)$/ && $tokens[0] =~ /^([\d.,:smh-]+|ARG)$/));
            }
            next unless @tokens;
            my $word = $tokens[0];
            next if $word =~ m{^[^/]+/} || $word =~ /[\$"'=<>*\[\]{}]/ || $word !~ /^[\w\/.+-]+$/ || $word =~ m{^[.\d-]|/$|^ARG$};
            next if $builtin{$word} || $functions{$word};
            $uses{$word}{$script} = 1;
        }
    }
}

# Programs the CMake files look for.
for my $file (split /\n/, `find . -name CMakeLists.txt -not -path './build*'`) {
    open my $f, '<', $file or die "$file: $!\n";
    my $text = do { local $/; <$f> };
    close $f;
    while ($text =~ /find_program\(\s*\w+\s+(?:NAMES\s+)?([\w.+-]+)/g) {
        $uses{$1}{$file =~ s{^\./}{}r} = 1;
    }
}

# Where each program is, and the forms of its path that dpkg may have
# recorded (the link and its target, with and without /usr: Debian 12 has
# merged /usr); one dpkg -S for all of them.
my (%path_of, %forms_of, %owner);
for my $program (keys %uses) {
    my $path = $program =~ m{^/} ? $program : `bash -c 'type -P "\$1"' _ '$program'`;
    chomp $path;
    next if $path eq '' || !-x $path;
    $path_of{$program} = $path;
    my @forms;
    for my $candidate ($path, `realpath '$path'`) {
        chomp(my $c = $candidate);
        push @forms, $c, ($c =~ m{^/usr/} ? $c =~ s{^/usr/}{/}r : "/usr$c");
    }
    $forms_of{$program} = \@forms;
}
my %all_forms = map { $_ => 1 } map {@$_} values %forms_of;
if (%all_forms) {
    my $quoted = join ' ', map {"'$_'"} sort keys %all_forms;
    for (`dpkg -S $quoted 2>/dev/null`) {
        $owner{$2} //= $1 if /^([^:\s,]+)(?::[\w-]+)?(?:, [^:]+)*: (.*)$/;
    }
}

my $failures = 0;
for my $program (sort keys %uses) {
    my $where = join ', ', sort keys %{$uses{$program}};
    my $path = $path_of{$program};
    if (!defined $path) {
        print "MISSING  $program: not installed (run by $where)\n";
        $failures++;
        next;
    }
    my ($package) = grep {defined} map { $owner{$_} } @{$forms_of{$program}};
    if (!defined $package) {
        print "UNKNOWN  $program ($path): no package holds it (run by $where)\n";
        $failures++;
    } elsif (!$brought{$package}) {
        print "NOT LISTED  $program: package $package is not in scripts/packages.txt (run by $where)\n";
        $failures++;
    } else {
        my $how = $listed{$package} ? 'listed' : $base{$package} ? 'base system' : 'dependency';
        print "ok  $program: $package ($how)\n";
    }
}
print $failures ? "$failures program(s) the package list does not bring\n" : "every program comes with the list\n";
exit($failures ? 1 : 0);
