# The road checker's CSV summed up by level band of ten: wins of every driver, the planner's
# mean and worst longest wait, its mean brakes and mean race time. Exit 1 if the planner lost.
NR == 1 { next }
{
  band = int(($1 - 1) / 10)
  bands[band] = 1
  if ($3 != "planner") { otherRaces[$3, band]++; otherWins[$3, band] += $4; next }
  races[band]++; wins[band] += $4; lost += 1 - $4
  wait[band] += $7; if ($7 > worst[band]) worst[band] = $7
  brakes[band] += $6; seconds[band] += $5
}
END {
  printf "%-7s %-9s %-9s %-9s %9s %9s %7s %8s\n", "levels", "planner", "human", "never", "mean wait", "worst",
         "brakes", "seconds"
  for (b = 0; b < 100; b++) {
    if (!(b in bands)) continue
    n = races[b] ? races[b] : 1
    printf "%-7s %4d/%-4d %4d/%-4d %4d/%-4d %9.2f %9.2f %7.1f %8.1f\n", (b * 10 + 1) "-" (b * 10 + 10), wins[b],
           races[b], otherWins["human", b], otherRaces["human", b], otherWins["never", b], otherRaces["never", b],
           wait[b] / n, worst[b], brakes[b] / n, seconds[b] / n
  }
  if (lost > 0) { printf "the planner lost %d race(s)\n", lost; exit 1 }
}
