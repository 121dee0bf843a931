# The road checker's CSV summed up by level band of ten: wins of every driver, the planner's
# mean and worst longest wait, its mean brakes and mean race time, the shortest warning before a
# crash of the human and the never-braking driver and their warnings of cars off the screen
# without an edge marker. Exit 1 if the planner lost.
NR == 1 { next }
{
  band = int(($1 - 1) / 10)
  bands[band] = 1
  if ($3 != "planner") {
    otherRaces[$3, band]++; otherWins[$3, band] += $4; unmarked[band] += $10
    if ($9 >= 0 && (!(($3, band) in lead) || $9 < lead[$3, band])) lead[$3, band] = $9
    next
  }
  races[band]++; wins[band] += $4; lost += 1 - $4
  wait[band] += $7; if ($7 > worst[band]) worst[band] = $7
  brakes[band] += $6; seconds[band] += $5
}
END {
  printf "%-7s %-9s %-9s %-9s %9s %9s %7s %8s %6s %6s %8s\n", "levels", "planner", "human", "never", "mean wait",
         "worst", "brakes", "seconds", "lead-h", "lead-n", "unmarked"
  for (b = 0; b < 100; b++) {
    if (!(b in bands)) continue
    n = races[b] ? races[b] : 1
    leadH = (("human", b) in lead) ? sprintf("%.2f", lead["human", b]) : "-"
    leadN = (("never", b) in lead) ? sprintf("%.2f", lead["never", b]) : "-"
    printf "%-7s %4d/%-4d %4d/%-4d %4d/%-4d %9.2f %9.2f %7.1f %8.1f %6s %6s %8d\n", (b * 10 + 1) "-" (b * 10 + 10),
           wins[b], races[b], otherWins["human", b], otherRaces["human", b], otherWins["never", b],
           otherRaces["never", b], wait[b] / n, worst[b], brakes[b] / n, seconds[b] / n, leadH, leadN, unmarked[b]
  }
  if (lost > 0) { printf "the planner lost %d race(s)\n", lost; exit 1 }
}
