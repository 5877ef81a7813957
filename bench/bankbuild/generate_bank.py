#!/usr/bin/env python3
"""Writes a full-scale question bank source for timing the bank builder.

Usage: generate_bank.py FOLDER [QUESTIONS] [FIGURE_EVERY]

Default: 3,300 questions in 33 files (one per exam, 100 each) and one SVG figure
of 600 x 300 px with Japanese text for every third question. Then time
    bankbuild FOLDER /tmp/full.db
"""
import os
import sys

MIDDLE = ["基礎理論", "アルゴリズムとプログラミング", "コンピュータ構成要素", "システム構成要素",
          "ソフトウェア", "ハードウェア", "ヒューマンインタフェース", "マルチメディア", "データベース",
          "ネットワーク", "セキュリティ", "システム開発技術", "ソフトウェア開発管理技術",
          "プロジェクトマネジメント", "サービスマネジメント", "システム監査", "システム戦略",
          "システム企画", "経営戦略マネジメント", "技術戦略マネジメント", "ビジネスインダストリ",
          "企業活動", "法務"]
EXAMS = [f"{y}年クオリム{h}" for y in range(2022, 2008, -1) for h in (1, 2)] + \
        [f"{y}年クオリム" for y in range(2008, 2003, -1)]


def figure(n):
    boxes = "".join(
        f'<rect x="{20 + i * 140}" y="{60 + (i % 2) * 80}" width="120" height="60" '
        f'fill="#eef" stroke="black" stroke-width="2"/>'
        f'<text x="{80 + i * 140}" y="{96 + (i % 2) * 80}" font-size="16" text-anchor="middle">'
        f'装置{n}-{i}</text>' for i in range(4))
    lines = "".join(
        f'<line x1="{140 + i * 140}" y1="{90 + (i % 2) * 80}" x2="{160 + i * 140}" '
        f'y2="{90 + ((i + 1) % 2) * 80}" stroke="black" stroke-width="2"/>' for i in range(3))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="600" height="300" viewBox="0 0 600 300">'
            f'<text x="20" y="30" font-size="18">図{n} ネットワーク構成の例</text>{boxes}{lines}'
            '<circle cx="540" cy="250" r="30" fill="none" stroke="black" stroke-width="2"/>'
            '</svg>\n')


def main():
    folder = sys.argv[1]
    total = int(sys.argv[2]) if len(sys.argv) > 2 else 3300
    every = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    os.makedirs(os.path.join(folder, "questions"), exist_ok=True)
    os.makedirs(os.path.join(folder, "figures"), exist_ok=True)
    with open(os.path.join(folder, "version.txt"), "w", encoding="utf-8") as f:
        f.write("生成問題集 1.0\n")
    per_file = -(-total // len(EXAMS))
    qid = 0
    for e, exam in enumerate(EXAMS):
        with open(os.path.join(folder, "questions", f"{e + 1:02d}.txt"), "w", encoding="utf-8") as f:
            for number in range(1, per_file + 1):
                if qid == total:
                    break
                qid += 1
                fig = ""
                if qid % every == 0:
                    fig = f"quest_fig: figures/{qid}.svg\n"
                    with open(os.path.join(folder, "figures", f"{qid}.svg"), "w", encoding="utf-8") as g:
                        g.write(figure(qid))
                text = "  この問題文は計測のための文章である。" * 3
                f.write(f"=== {qid}\nexam: {exam}\nnumber: {number}\ncategory: {MIDDLE[qid % 23]}\n"
                        f"keyword: 用語{qid}\ncorrect: {'アイウエ'[qid % 4]}\n{fig}"
                        f"question:\n{text}\n\n  問{qid}に当てはまるものはどれか。\n"
                        "answer:\n  ア　選択肢その一\n  イ　選択肢その二\n  ウ　選択肢その三\n  エ　選択肢その四\n"
                        f"explain:\n  解説の文章{qid}。\n  二行目。\npoint:\n  要点{qid}。\n\n")


if __name__ == "__main__":
    main()
