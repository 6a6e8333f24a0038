# A statement whose string literal holds 3000 lines (some 30 KB), so that
# the literal is collected with yymore() over many buffer refills.
printf "select '"
i=1
while [ $i -le 3000 ]; do
	echo "line $i"
	i=$((i + 1))
done
echo "' from t;"
