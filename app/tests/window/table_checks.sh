# Checks on an event table that korvel wrote, for tests that cannot know
# the exact table in advance (a run under a storm of input). Sourced after
# window_lib.sh, whose `fail` they use.

# Fails unless file $1 is a well-formed table, line by line: the time (a
# number as printed with six significant digits), a tab, the kind 0 to 5, a
# tab, the text of that kind with its own tabs, a trailing tab and a
# newline; and the times never go back.
check_table_form() {
  local table=$1 complaint
  [[ -s "$table" ]] || fail "the table is empty"
  [[ $(tail -c 1 "$table" | od -An -tx1 | tr -d ' ') == 0a ]] ||
    fail "the table's last line does not end with a newline"
  complaint=$(LC_ALL=C awk -F'\t' '
    BEGIN {
      n = "[0-9]+"
      time = "(0|[1-9][0-9]*)(\\.[0-9]+)?(e\\+[0-9]+)?"
      text[0] = "vehicle\t" n "\t line\t" n "\t stop\t" n
      text[1] = text[0]
      text[2] = "vehicle\t" n "\t activated on line " n "\t at stop " n
      text[3] = "vehicle\t" n "\t no new task\t at end of line " n "\t deactivated at stop " n
      text[4] = "vehicle\t" n "\t end of work\t end of line " n "\t deactivated at stop " n
      text[5] = "(\\*\\*)?vehicle\t" n "\t on line\t " n "\t is blocked by vehicle\t" n \
                "\t on line\t" n "\t both on arc\t" n
    }
    {
      kind = $2
      if (kind !~ /^[0-5]$/ || $0 !~ ("^" time "\t" kind "\t" text[kind] "\t$")) {
        print "line " NR " is malformed: " $0
        exit
      }
      if (NR > 1 && $1 + 0 < last) {
        print "line " NR " goes back in time: " $0
        exit
      }
      last = $1 + 0
    }' "$table")
  [[ -z "$complaint" ]] || fail "$complaint"
}

# Prints, for each vehicle that entered service in table $1 and has not left
# it again, its number; nothing if every one left (NoNewTask or EndOfWork).
# A leaving record without an activation before it is reported too.
vehicles_still_in_service() {
  LC_ALL=C awk -F'\t' '
    $2 == 2 { inService[$4]++ }
    $2 == 3 || $2 == 4 {
      if (inService[$4] < 1) print "vehicle " $4 " left service without entering it"
      inService[$4]--
    }
    END { for (v in inService) if (inService[v] > 0) print v }' "$1" | sort -n | xargs
}

# "vehicle 0 EndOfWork, vehicle 3 NoNewTask": how the vehicles of table $1
# left service, for the test's output.
leaving_summary() {
  LC_ALL=C awk -F'\t' '
    $2 == 3 { print "vehicle " $4 " NoNewTask" }
    $2 == 4 { print "vehicle " $4 " EndOfWork" }' "$1" | paste -sd, - | sed 's/,/, /g'
}
